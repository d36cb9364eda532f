; error 4: [B] does not match procedure name!
SEGMENT "c" C
PROC a
b ENDP
ENDP
