; echo: F
; echo: end
.IFMODEL SMALL
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
