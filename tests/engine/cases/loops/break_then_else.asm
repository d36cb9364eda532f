; An .ELSE cannot reactivate a block left by .BREAK.
.FOR I = 1 TO 3
.IF 1 EQ 1
.IF I EQ 2
.BREAK
.ELSE
ECHO "else"
.ENDIF
ECHO "in"
.ENDIF
.NEXT
ECHO "after"
; echo: else
; echo: in
; echo: after
