SEGMENT "c" C
a:
PROC a
ENDP
; error: Identifier already exists [A]!
