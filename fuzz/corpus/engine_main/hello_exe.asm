; A DOS EXE program with separate code, data and stack segments.
EXE
.MODEL SMALL

.CODE
start:
    MOV AX, @DATA           ; the data segment's paragraph, relocated by DOS
    MOV DS, AX
    MOV CX, 3
again:
    MOV AH, 9
    LEA DX, msg             ; a name may be used before its line through LEA
    INT 21h
    LOOP again
    MOV AX, 4C00h
    INT 21h

.DATA
msg DB "Hello from an EXE program!", 13, 10, "$"

.SSEG
ARRAY BYTE 0, 256           ; the stack: SS:SP points past its end
