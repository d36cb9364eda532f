; echo: F
; echo: end
L:
.IFEQU L
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
