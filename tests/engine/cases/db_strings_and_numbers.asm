; bytes: 41 01 42
SEGMENT "code" C
DB "A", 1, "B"
