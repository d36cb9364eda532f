N = 5
.WHILE N LT 3
ECHO N
.WEND
ECHO "done"
; echo: done
