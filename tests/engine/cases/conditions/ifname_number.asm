.IFNAME 12 xyz
ECHO "T"
.ELSE
ECHO "F"
; echo: F
.ENDIF
ECHO "end"
; echo: end
