; Errors in an expansion name the macro and its line.
MACRO M A
ECHO {A
; error M: [ { ] without [ } ]!
ECHO "next"
ENDM
M 1
; echo: next
