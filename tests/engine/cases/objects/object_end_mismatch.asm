O OBJECT I ()
ENDM
; error: [ENDO] expected, but [ENDM] found!
N ENDO
; error: [N] does not match object name!
O ENDM
; error: [ENDO] expected, but [ENDM] found!
ENDO junk
; error: Syntax Error! [Expected end of line]!
