SEGMENT "c" C
PROC p
SECTION s
; error: Can not create a section inside a procedure!
ENDP
