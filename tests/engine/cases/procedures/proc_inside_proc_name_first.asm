SEGMENT "c" C
PROC a
b PROC
; error: Can not create a procedure inside another procedure!
ENDP
