; echo: T
; echo: end
.IF 1 eq 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
