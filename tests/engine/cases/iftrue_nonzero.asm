; echo: T
; echo: end
.IFTRUE 2 - 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
