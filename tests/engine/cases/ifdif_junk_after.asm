; echo: T
; echo: end
.IFDIF ab, "x" junk
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
