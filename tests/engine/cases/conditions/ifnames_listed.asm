.IFNAMES b a, B, c
ECHO "T"
; echo: T
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
; echo: end
