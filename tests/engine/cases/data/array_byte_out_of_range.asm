SEGMENT "code" C
ARRAY BYTE 256, 1
; error: BYTE out of range (-128 to +255)!
