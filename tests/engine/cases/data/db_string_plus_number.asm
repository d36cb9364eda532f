SEGMENT "code" C
DB "AB" + 13
; bytes: 41 42 31 33
