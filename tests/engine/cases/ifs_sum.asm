; echo: T
; echo: end
.IFS "ab" 'a' + 'b'
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
