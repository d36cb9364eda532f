SEGMENT "c" C
DB 1
.ROUND 16777218
; error: Size limit exceeded [.ROUND]!
