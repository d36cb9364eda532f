; echo: T
; echo: end
X EQU 1
.IFEQUVALUE X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
