; error 3: Size limit exceeded [ARRAY]!
SEGMENT "code" C
ARRAY BYTE 1, 16777217
