; A missing argument is replaced by nothing.
SAY MACRO A, B
ECHO A B
ENDM
SAY "one"
; echo: one
