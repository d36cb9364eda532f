; error 6: [ENDO] expected, but [ENDM] found!
; error 7: [N] does not match object name!
; error 8: [ENDO] expected, but [ENDM] found!
; error 9: Syntax Error! [Expected end of line]!
O OBJECT I ()
ENDM
N ENDO
O ENDM
ENDO junk
O Q ()
