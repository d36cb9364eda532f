; error 7: Divide by 0!
SEGMENT "code" C
M EQU 1
DELETE M
M = 2
L:
DW M / 0
