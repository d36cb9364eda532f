; bytes: 41 42 31 33
SEGMENT "code" C
DB "AB" + 13
