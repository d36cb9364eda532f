; echo: F
; echo: end
.IF 2 LE 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
