; The loop counts, not its variable: setting the variable does not prolong it.
I = 9
.FOR I = 1 TO 3
ECHO I
I = 1
.NEXT
; echo: 1
; echo: 2
; echo: 3
