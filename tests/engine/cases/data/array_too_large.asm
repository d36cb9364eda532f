SEGMENT "code" C
ARRAY BYTE 1, 16777217
; error: Size limit exceeded [ARRAY]!
