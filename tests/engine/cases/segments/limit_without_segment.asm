.LIMIT 5
; error: No segments exists [.LIMIT]!
