; error 3: [ , ] expected!
SEGMENT "code" C
x ARRAY WORD 1
