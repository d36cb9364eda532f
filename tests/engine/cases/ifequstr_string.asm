; echo: T
; echo: end
S EQUS "ab"
.IFEQUSTR S
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
