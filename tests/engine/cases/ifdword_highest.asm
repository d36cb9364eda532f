; echo: T
; echo: end
.IFDWORD 0FFFFFFFFh
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
