SEGMENT "code" C
DB -129
; error: BYTE out of range (-128 to +255)!
