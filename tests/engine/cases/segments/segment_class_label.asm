L:
SEGMENT "d" C L
; error: Expected string equate [L]!
