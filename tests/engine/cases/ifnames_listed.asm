; echo: T
; echo: end
.IFNAMES b a, B, c
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
