; bytes: 02 00
SEGMENT "code" C
DW lab
lab:
