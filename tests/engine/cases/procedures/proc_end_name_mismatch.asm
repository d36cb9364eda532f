SEGMENT "c" C
PROC a
b ENDP
; error: [B] does not match procedure name!
ENDP
