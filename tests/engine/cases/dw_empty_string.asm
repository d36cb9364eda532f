; bytes: 00 00
SEGMENT "code" C
DW ""
