SEGMENT "code" C
DP -1
; bytes: FF FF FF FF FF FF
