; echo: T
; echo: end
.IFIDN ab, AB
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
