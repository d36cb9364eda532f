; echo: F
; echo: end
.IFS "ab" "AB"
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
