SEGMENT "c" C
a ENDP
; error: [ENDP] without [PROC]!
