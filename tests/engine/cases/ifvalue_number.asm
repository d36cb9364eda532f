; echo: T
; echo: end
.IFVALUE  12 what ever
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
