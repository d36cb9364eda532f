; error 3: Name expected after [OFFSET]!
SEGMENT "code" C
DB OFFSET
