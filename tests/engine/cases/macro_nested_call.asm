; A macro called inside a macro.
; echo: b
; echo: a
MACRO IN A
ECHO A
ENDM
MACRO OUT A, B
IN B
ECHO A
ENDM
OUT "a", "b"
