; echo: F
; echo: end
X EQU 1
.IFEQUSTR X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
