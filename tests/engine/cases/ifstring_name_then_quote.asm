; echo: F
; echo: end
.IFSTRING x"
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
