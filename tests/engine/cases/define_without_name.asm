; error 2: Name expected [.DEFINE]!
.DEFINE
