.DEFINE
; error: Name expected [.DEFINE]!
