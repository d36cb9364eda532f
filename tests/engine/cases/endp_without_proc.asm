; error 3: [ENDP] without [PROC]!
SEGMENT "c" C
ENDP
