; echo: F
; echo: end
.IFFALSE 7
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
