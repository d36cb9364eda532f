; echo: T
; echo: end
.IFBYTE 255
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
