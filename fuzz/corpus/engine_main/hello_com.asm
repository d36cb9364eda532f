; A DOS COM program: prints a line and ends. Code and data share .CODE, which starts at 100h.
COM
.ORG 100h
start:
    MOV AH, 9
    LEA DX, msg             ; a name may be used before its line through LEA
    INT 21h
    MOV AX, 4C00h
    INT 21h
msg DB "Hello from a COM program!", 13, 10, "$"
