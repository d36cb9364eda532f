; echo: F
; echo: end
.IFREGTABLE R16
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
