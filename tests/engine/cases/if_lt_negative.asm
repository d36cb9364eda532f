; echo: T
; echo: end
.IF -1 LT 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
