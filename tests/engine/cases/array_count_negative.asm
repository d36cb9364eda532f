; error 3: Array Count must be over 0!
SEGMENT "code" C
ARRAY WORD 1, -5
