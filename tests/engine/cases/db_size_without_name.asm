; error 3: Name expected after [SIZE]!
SEGMENT "code" C
DB SIZE
