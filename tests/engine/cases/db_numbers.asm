; bytes: 01 02 FF 80
SEGMENT "code" C
DB 1, 2, 255, -128
