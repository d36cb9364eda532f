SEGMENT "code" C
N EQU 7
S EQUS "xy"
DB "a" + N + S + 'z' + $
; bytes: 61 37 78 79 7A 30
