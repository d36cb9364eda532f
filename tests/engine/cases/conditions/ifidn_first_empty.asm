.IFIDN , ab junk
ECHO "T"
.ELSE
ECHO "F"
; echo: F
.ENDIF
ECHO "end"
; echo: end
