SEGMENT "code" C
ARRAY
; error: Array Type expected!
