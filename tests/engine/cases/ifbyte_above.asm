; echo: F
; echo: end
.IFBYTE 256
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
