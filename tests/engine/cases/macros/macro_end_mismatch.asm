MACRO M
ENDO
; error: [ENDM] expected, but [ENDO] found!
N ENDM
; error: [N] does not match macro name!
M ENDO
; error: [ENDM] expected, but [ENDO] found!
M ENDM
