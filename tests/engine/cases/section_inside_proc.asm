; error 4: Can not create a section inside a procedure!
SEGMENT "c" C
PROC p
SECTION s
ENDP
