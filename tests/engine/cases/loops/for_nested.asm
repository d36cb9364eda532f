; Nested loops each run their own count.
T = 0
.FOR I = 1 TO 3
.FOR J = 1 TO I
T = T + 1
.NEXT
.NEXT
ECHO T
; echo: 6
