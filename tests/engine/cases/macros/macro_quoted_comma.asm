; A quoted argument keeps its comma.
MACRO SAY A
ECHO A
ENDM
SAY "x,y"
SAY 'a' + "b"
; echo: x,y
; echo: ab
