; echo: F
; echo: end
X EQU 1
.IFNDEF X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
