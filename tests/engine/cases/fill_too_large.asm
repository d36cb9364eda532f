; error 3: Size limit exceeded [.FILL]!
SEGMENT "c" C
.FILL 16777217
