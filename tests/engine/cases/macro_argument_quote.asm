; error 6: [ ' ] expected!
; error 7: [ " ] expected!
MACRO M A
ECHO A
ENDM
M 'x
M "y
