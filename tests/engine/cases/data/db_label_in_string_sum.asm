SEGMENT "code" C
L:
DB "a" + L
; error: Identifier is not an equate [L]!
