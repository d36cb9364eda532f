; echo: F
; echo: end
.IFIDN ab,
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
