; echo: F
; echo: end
.IFNAMES b a, c
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
