.IFWORD 65535
ECHO "T"
; echo: T
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
; echo: end
