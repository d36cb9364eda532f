; echo: F
; echo: end
.IFFARPTR -800000000001h
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
