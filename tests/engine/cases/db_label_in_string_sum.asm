; error 4: Identifier is not an equate [L]!
SEGMENT "code" C
L:
DB "a" + L
