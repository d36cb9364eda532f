; error 3: Expected string equate [L]!
L:
SEGMENT "d" C L
