; bytes: 41 42 43 00
SEGMENT "code" C
DW 'ABC'
