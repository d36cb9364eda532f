; bytes: FF FF FF FF FF FF FF FF FF FF
SEGMENT "code" C
DT -1
