; echo: T
; echo: end
.IFFARPTR -800000000000h
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
