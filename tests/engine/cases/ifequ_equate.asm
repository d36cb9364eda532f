; echo: T
; echo: end
X EQU 1
.IFEQU X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
