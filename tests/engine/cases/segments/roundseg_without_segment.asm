.ROUNDSEG 5
; error: No segments exists [.ROUNDSEG]!
