; echo: F
; echo: end
.IFBYTE -129
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
