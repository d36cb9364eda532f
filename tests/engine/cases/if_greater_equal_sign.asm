; echo: F
; echo: end
.IF 1 >= 2
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
