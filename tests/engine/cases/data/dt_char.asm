SEGMENT "code" C
DT 'A'
; bytes: 41 00 00 00 00 00 00 00 00 00
