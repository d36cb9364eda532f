.FILL 2
; error: No segments exists [.FILL]!
