; echo: T
; echo: end
.IFNAMEEQUSTR abc "AB" + 'C'
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
