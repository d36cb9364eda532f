; echo: F
; echo: end
.IFNAMEEQUSTR abc "abc"
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
