; error 2: No segments exists [.ROUNDSEG]!
.ROUNDSEG 5
