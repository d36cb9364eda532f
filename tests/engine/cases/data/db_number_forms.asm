SEGMENT "code" C
DB 'A', 0x41, 41h, %101
; bytes: 41 41 41 05
