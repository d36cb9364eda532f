; Errors in an expansion name the macro and its line.
; error M 1: [ { ] without [ } ]!
; echo: next
MACRO M A
ECHO {A
ECHO "next"
ENDM
M 1
