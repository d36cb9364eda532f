; .BREAK in an .IF in a .FOR skips the rest of the pass, also after the .ENDIF.
.FOR I = 1 TO 5
.IF I EQ 3
.BREAK
ECHO "no"
.ENDIF
ECHO I
.NEXT
ECHO "after"
ECHO I
; echo: 1
; echo: 2
; echo: after
; echo: 3
