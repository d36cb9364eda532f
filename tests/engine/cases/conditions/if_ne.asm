.IF 1 NE 1
ECHO "T"
.ELSE
ECHO "F"
; echo: F
.ENDIF
ECHO "end"
; echo: end
