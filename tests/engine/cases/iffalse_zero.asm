; echo: T
; echo: end
.IFFALSE 0
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
