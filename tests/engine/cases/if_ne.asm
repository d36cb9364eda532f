; echo: F
; echo: end
.IF 1 NE 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
