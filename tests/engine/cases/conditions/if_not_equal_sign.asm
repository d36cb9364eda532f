.IF 3 != 3
ECHO "T"
.ELSE
ECHO "F"
; echo: F
.ENDIF
ECHO "end"
; echo: end
