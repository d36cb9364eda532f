SEGMENT "c" C
SECTION s
PROC p
ENDS
; error: [ENDP] expected, but [ENDS] found!
ENDP
ENDS
