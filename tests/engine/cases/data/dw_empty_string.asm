SEGMENT "code" C
DW ""
; bytes: 00 00
