; echo: F
; echo: end
.IFPARSENAMESTR "X"
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
