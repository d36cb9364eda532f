; bytes: 41 42
SEGMENT "code" C
DB "AB"
