SEGMENT "code" C
DB SIZE
; error: Name expected after [SIZE]!
