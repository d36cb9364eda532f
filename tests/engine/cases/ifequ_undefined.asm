; echo: F
; echo: end
.IFEQU X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
