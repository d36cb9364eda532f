; & joins a parameter to text.
MACRO SET A, V
A&_VAL = V
ECHO A&_VAL
ENDM
SET P, 3
SET Q, 4
; echo: 3
; echo: 4
