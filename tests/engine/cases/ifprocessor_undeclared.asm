; echo: F
; echo: end
.IFPROCESSOR P386
ECHO "T"
.ELSE
ECHO "F"
.ENDIF
ECHO "end"
