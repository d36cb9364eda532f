; error 2: No segments exists [.FILLSEG]!
.FILLSEG 5
