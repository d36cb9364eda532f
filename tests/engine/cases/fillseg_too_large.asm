; error 3: Size limit exceeded [.FILLSEG]!
SEGMENT "c" C
.FILLSEG 16777217
