; bytes: 41 00 00 00 00 00 00 00 00 00
SEGMENT "code" C
DT 'A'
