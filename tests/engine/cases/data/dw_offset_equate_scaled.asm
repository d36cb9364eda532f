SEGMENT "code" C
F EQU OFFSET later + 2
DW F * 2
; error: Incompatible equate type [F]!
