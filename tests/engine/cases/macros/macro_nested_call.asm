; A macro called inside a macro.
MACRO IN A
ECHO A
ENDM
MACRO OUT A, B
IN B
ECHO A
ENDM
OUT "a", "b"
; echo: b
; echo: a
