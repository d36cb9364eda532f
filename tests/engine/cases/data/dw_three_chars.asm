SEGMENT "code" C
DW 'ABC'
; bytes: 41 42 43 00
