SEGMENT "code" C
DW 1, -1, 65535
; bytes: 01 00 FF FF FF FF
