; .CONTINUE on the last pass ends the loop.
.FOR I = 1 TO 3
.IF I EQ 3
.CONTINUE
.ENDIF
ECHO I
.NEXT
ECHO I
; echo: 1
; echo: 2
; echo: 4
