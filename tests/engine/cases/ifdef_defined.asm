; echo: T
; echo: end
X EQU 1
.IFDEF X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
