; echo: T
; echo: end
.IF 0FFFFFFFFFFFFFFFFh < 0
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
