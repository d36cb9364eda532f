; .BREAK leaves the inner loop only.
.FOR I = 1 TO 2
.FOR J = 1 TO 9
.IF J EQ 2
.BREAK
.ENDIF
ECHO J
.NEXT
ECHO I
.NEXT
; echo: 1
; echo: 1
; echo: 1
; echo: 2
