; echo: T
; echo: end
.IFDWORD -2147483647 - 1
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
