; echo: F
; echo: end
.IFDEF X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
