; echo: F
; echo: end
.IFTRUE 0
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
