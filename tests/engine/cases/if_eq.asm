; echo: T
; echo: end
.IF 1 EQ 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
