; error 2: No segments exists [.FILL]!
.FILL 2
