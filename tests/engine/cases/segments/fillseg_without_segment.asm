.FILLSEG 5
; error: No segments exists [.FILLSEG]!
