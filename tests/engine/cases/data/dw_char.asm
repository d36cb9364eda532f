SEGMENT "code" C
DW 1, "A"
; bytes: 01 00 41 00
