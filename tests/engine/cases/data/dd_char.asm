SEGMENT "code" C
DD "A"
; bytes: 41 00 00 00
