; bytes: 33
SEGMENT "code" C
N EQU 7
DB N + 300
