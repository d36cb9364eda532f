SEGMENT "code" C
DF "A"
; bytes: 41 00 00 00 00 00
