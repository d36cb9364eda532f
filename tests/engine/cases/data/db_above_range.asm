SEGMENT "code" C
DB 256
; error: BYTE out of range (-128 to +255)!
