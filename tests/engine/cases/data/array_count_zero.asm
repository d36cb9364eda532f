SEGMENT "code" C
ARRAY WORD 1, 0
; error: Array Count must be over 0!
