; error 3: [ , ] expected!
SEGMENT "code" C
ARRAY WORD 1 2
