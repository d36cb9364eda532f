; echo: F
; echo: end
.IFOUTPUT COM
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
