SEGMENT "code" C
N EQU 7
DB 1, N
; bytes: 01 07
