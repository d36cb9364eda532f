SEGMENT "code" C
S EQUS "hi"
DB S + "!"
; bytes: 68 69 21
