; echo: T
; echo: end
.IFNAME  abc 1 2 ;
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
