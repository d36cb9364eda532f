; .CONTINUE inside two nested .IF blocks of a .WHILE.
N = 0
.WHILE N LT 4
N = N + 1
.IF 1 EQ 1
.IF N EQ 2
.CONTINUE
.ENDIF
.ENDIF
ECHO N
.WEND
ECHO "end"
; echo: 1
; echo: 3
; echo: 4
; echo: end
