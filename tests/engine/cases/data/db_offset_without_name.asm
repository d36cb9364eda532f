SEGMENT "code" C
DB OFFSET
; error: Name expected after [OFFSET]!
