; .BREAK and .CONTINUE in a false block do nothing.
.FOR I = 1 TO 2
.IF 0 EQ 1
.BREAK
.CONTINUE
.ENDIF
ECHO I
.NEXT
; echo: 1
; echo: 2
