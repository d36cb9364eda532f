SEGMENT "c" C
PROC a
PROC b
; error: Can not create a procedure inside another procedure!
ENDP
