SEGMENT "code" C
DT -1
; bytes: FF FF FF FF FF FF FF FF FF FF
