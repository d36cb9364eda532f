; bytes: 01 00 41 00
SEGMENT "code" C
DW 1, "A"
