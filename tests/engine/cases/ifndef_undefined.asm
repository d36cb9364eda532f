; echo: T
; echo: end
.IFNDEF X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
