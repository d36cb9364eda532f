; error 5: Identifier already exists [A]!
SEGMENT "c" C
a:
PROC a
ENDP
