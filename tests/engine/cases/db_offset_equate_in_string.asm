; error 4: Incompatible equate type [F]!
SEGMENT "code" C
F EQU OFFSET later
DB "a" + F
