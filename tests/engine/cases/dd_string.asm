; bytes: 41 42 43 44 00 00 00 00
SEGMENT "code" C
DD "ABCD"
