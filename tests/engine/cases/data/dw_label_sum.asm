SEGMENT "code" C
lab:
DW 2, lab + 1
; bytes: 02 00 01 00
