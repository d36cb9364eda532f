.ROUND 2
; error: No segments exists [.ROUND]!
