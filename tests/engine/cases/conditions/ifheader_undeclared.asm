.IFHEADER MZ
ECHO "T"
.ELSE
ECHO "F"
; echo: F
.ENDIF
ECHO "end"
; echo: end
