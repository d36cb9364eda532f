; error 2: No segments exists [.LIMIT]!
.LIMIT 5
