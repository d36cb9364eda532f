SEGMENT "code" C
M EQU 1
DELETE M
M = 2
L:
DW M / 0
; error: Divide by 0!
