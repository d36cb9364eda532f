; echo: T
; echo: end
.IFWORD 65535
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
