; echo: F
; echo: end
.IFIDN , ab junk
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
