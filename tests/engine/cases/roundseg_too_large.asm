; error 3: Size limit exceeded [.ROUNDSEG]!
SEGMENT "c" C
.ROUNDSEG 16777217
