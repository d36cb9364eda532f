; .CONTINUE on the last pass ends the loop.
; echo: 1
; echo: 2
; echo: 4
.FOR I = 1 TO 3
.IF I EQ 3
.CONTINUE
.ENDIF
ECHO I
.NEXT
ECHO I
