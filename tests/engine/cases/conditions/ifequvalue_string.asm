S EQUS "ab"
.IFEQUVALUE S
ECHO "T"
.ELSE
ECHO "F"
; echo: F
.ENDIF
ECHO "end"
; echo: end
