N = 0
.WHILE N LT 3
ECHO N
N = N + 1
.WEND
ECHO "done"
; echo: 0
; echo: 1
; echo: 2
; echo: done
