SEGMENT "c" C
.FILL 16777217
; error: Size limit exceeded [.FILL]!
