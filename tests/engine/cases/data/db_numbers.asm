SEGMENT "code" C
DB 1, 2, 255, -128
; bytes: 01 02 FF 80
