SEGMENT "code" C
DQ -2
; bytes: FE FF FF FF FF FF FF FF
