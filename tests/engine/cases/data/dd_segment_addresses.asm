SEGMENT "code" C
SEGMENT "b" B
DB 1, 2, 3
; bytes: 01 02 03
B
DD C + 4
; bytes: 04 00 00 00
DD B
; bytes: 03 00 00 00
