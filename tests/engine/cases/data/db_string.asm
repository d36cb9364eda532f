SEGMENT "code" C
DB "AB"
; bytes: 41 42
