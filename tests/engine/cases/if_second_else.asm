; echo: a
; echo: c
.IF 1 EQ 1
.IF 2 EQ 2
ECHO "a"
.ELSE
ECHO "b"
.ELSE
ECHO "c"
.ENDIF
.ENDIF
