; echo: F
; echo: end
.IFVALUE x12
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
