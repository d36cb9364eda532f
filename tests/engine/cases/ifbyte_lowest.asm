; echo: T
; echo: end
.IFBYTE -128
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
