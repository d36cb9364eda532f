; echo: F
; echo: end
.IFHEADER MZ
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
