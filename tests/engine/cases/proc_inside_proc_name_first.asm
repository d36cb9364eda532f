; error 4: Can not create a procedure inside another procedure!
SEGMENT "c" C
PROC a
b PROC
ENDP
