SEGMENT "code" C
N EQU 7
DW N SHL 8
; bytes: 00 07
