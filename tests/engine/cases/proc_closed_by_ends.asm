; error 5: [ENDP] expected, but [ENDS] found!
SEGMENT "c" C
SECTION s
PROC p
ENDS
ENDP
ENDS
