SEGMENT "code" C
ARRAY WORD 1, -5
; error: Array Count must be over 0!
