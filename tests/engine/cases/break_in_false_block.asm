; .BREAK and .CONTINUE in a false block do nothing.
; echo: 1
; echo: 2
.FOR I = 1 TO 2
.IF 0 EQ 1
.BREAK
.CONTINUE
.ENDIF
ECHO I
.NEXT
