; echo: F
; echo: end
.IF 1 <= 0
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
