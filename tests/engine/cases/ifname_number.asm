; echo: F
; echo: end
.IFNAME 12 xyz
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
