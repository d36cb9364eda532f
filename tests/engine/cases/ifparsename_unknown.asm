; echo: F
; echo: end
.IFPARSENAME X
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
