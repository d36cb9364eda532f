; echo: F
; echo: end
.IFWORD -32769
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
