; echo: T
; echo: end
.IF 2 GT 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
