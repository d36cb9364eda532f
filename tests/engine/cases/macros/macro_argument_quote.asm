MACRO M A
ECHO A
ENDM
M 'x
; error: [ ' ] expected!
M "y
; error: [ " ] expected!
