; error 3: Expected string equate [N]!
N EQU 1
SEGMENT "d" C N
