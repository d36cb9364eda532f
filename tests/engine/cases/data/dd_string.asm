SEGMENT "code" C
DD "ABCD"
; bytes: 41 42 43 44 00 00 00 00
