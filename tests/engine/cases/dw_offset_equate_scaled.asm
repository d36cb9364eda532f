; error 4: Incompatible equate type [F]!
SEGMENT "code" C
F EQU OFFSET later + 2
DW F * 2
