SEGMENT "code" C
ARRAY WORD 1 2
; error: [ , ] expected!
