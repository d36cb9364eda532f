; error 5: [ENDM] expected, but [ENDO] found!
; error 6: [N] does not match macro name!
; error 7: [ENDM] expected, but [ENDO] found!
MACRO M
ENDO
N ENDM
M ENDO
M ENDM
M
