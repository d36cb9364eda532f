; A missing argument is replaced by nothing.
; echo: one
SAY MACRO A, B
ECHO A B
ENDM
SAY "one"
