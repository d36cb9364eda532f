SEGMENT "code" C
DB "A", 1, "B"
; bytes: 41 01 42
