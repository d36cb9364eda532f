; echo: F
; echo: end
S EQUS "ab"
.IFEQUVALUE S
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
