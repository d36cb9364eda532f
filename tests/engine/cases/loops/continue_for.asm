.FOR I = 1 TO 4
.IF I EQ 2
.CONTINUE
.ENDIF
ECHO I
.NEXT
; echo: 1
; echo: 3
; echo: 4
