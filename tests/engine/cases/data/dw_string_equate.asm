SEGMENT "code" C
S EQUS "hi"
DW S
; bytes: 68 69 00 00
