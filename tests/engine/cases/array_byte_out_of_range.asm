; error 3: BYTE out of range (-128 to +255)!
SEGMENT "code" C
ARRAY BYTE 256, 1
