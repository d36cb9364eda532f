; echo: F
; echo: end
.IFDIFI ab, Ab
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
