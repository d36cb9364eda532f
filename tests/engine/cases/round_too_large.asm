; error 4: Size limit exceeded [.ROUND]!
SEGMENT "c" C
DB 1
.ROUND 16777218
