SEGMENT "code" C
ARRAY WORD 1, 2
; bytes: 01 00 01 00
