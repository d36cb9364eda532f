SEGMENT "c" C
.FILLSEG 16777217
; error: Size limit exceeded [.FILLSEG]!
