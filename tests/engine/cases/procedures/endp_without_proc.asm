SEGMENT "c" C
ENDP
; error: [ENDP] without [PROC]!
