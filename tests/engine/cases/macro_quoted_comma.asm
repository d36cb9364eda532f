; A quoted argument keeps its comma.
; echo: x,y
; echo: ab
MACRO SAY A
ECHO A
ENDM
SAY "x,y"
SAY 'a' + "b"
