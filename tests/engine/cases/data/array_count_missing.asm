SEGMENT "code" C
x ARRAY WORD 1
; error: [ , ] expected!
