SEGMENT "code" C
F EQU OFFSET later * 2
DW F + 1
; error: Incompatible equate type [F]!
