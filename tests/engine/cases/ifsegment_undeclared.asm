; echo: F
; echo: end
.IFSEGMENT CODE
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
