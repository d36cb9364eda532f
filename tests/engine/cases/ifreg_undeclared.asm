; echo: F
; echo: end
.IFREG AX
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
