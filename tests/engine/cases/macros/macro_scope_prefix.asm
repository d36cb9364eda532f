; A scope prefix reaches the calling file.
MACRO DEF N, V
~N = V
ENDM
DEF X, 7
ECHO X
; echo: 7
