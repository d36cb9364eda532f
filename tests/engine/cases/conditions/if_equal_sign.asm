.IF 3 == 3
ECHO "T"
; echo: T
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
; echo: end
