; echo: T
; echo: end
.IFDIF ab, AC
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
