; echo: F
; echo: end
.IFDWORD 100000000h
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
