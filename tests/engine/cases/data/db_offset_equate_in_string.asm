SEGMENT "code" C
F EQU OFFSET later
DB "a" + F
; error: Incompatible equate type [F]!
