SEGMENT "code" C
DW lab
; bytes: 02 00
lab:
