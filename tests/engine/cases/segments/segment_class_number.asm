N EQU 1
SEGMENT "d" C N
; error: Expected string equate [N]!
