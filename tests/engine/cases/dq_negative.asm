; bytes: FE FF FF FF FF FF FF FF
SEGMENT "code" C
DQ -2
