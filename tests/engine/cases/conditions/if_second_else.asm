.IF 1 EQ 1
.IF 2 EQ 2
ECHO "a"
; echo: a
.ELSE
ECHO "b"
.ELSE
ECHO "c"
; echo: c
.ENDIF
.ENDIF
