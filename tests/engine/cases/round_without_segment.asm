; error 2: No segments exists [.ROUND]!
.ROUND 2
