SEGMENT "code" C
N EQU 7
DB N + 300
; bytes: 33
