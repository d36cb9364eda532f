MACRO M A
ECHO A
ENDM
M 'x
; error: [ ' ] expected!
M "y
; error: [ " ] expected!
M a, "b
; error: [ " ] expected!
