.IFVALUE  12 what ever
ECHO "T"
; echo: T
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
; echo: end
