SEGMENT "code" C
N EQU 7
DB N * 2
; bytes: 0E
