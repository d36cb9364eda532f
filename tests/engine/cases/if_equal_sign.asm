; echo: T
; echo: end
.IF 3 == 3
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
