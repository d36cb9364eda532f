SEGMENT "code" C
DW "AB"
; bytes: 41 42 00 00
