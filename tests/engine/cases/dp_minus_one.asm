; bytes: FF FF FF FF FF FF
SEGMENT "code" C
DP -1
