; A scope prefix reaches the calling file.
; echo: 7
MACRO DEF N, V
~N = V
ENDM
DEF X, 7
ECHO X
