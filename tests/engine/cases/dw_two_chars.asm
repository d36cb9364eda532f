; bytes: 41 42 00 00
SEGMENT "code" C
DW "AB"
