; bytes: 68 69 00 00
SEGMENT "code" C
S EQUS "hi"
DW S
