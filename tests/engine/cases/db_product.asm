; bytes: 0E
SEGMENT "code" C
N EQU 7
DB N * 2
