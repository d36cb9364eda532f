; echo: F
; echo: end
.IFPARSENAMES X, Y
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
