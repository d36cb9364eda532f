; bytes: 00 07
SEGMENT "code" C
N EQU 7
DW N SHL 8
