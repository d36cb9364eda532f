; echo: F
; echo: end
.IFIDNI ab, AC
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
