; echo: T
; echo: end
.IF 1 GE 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
