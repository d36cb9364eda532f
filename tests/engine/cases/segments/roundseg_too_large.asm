SEGMENT "c" C
.ROUNDSEG 16777217
; error: Size limit exceeded [.ROUNDSEG]!
