; A DOS EXE program that asks for its stack with .STACK and uses it deeply: it prints its
; initial stack pointer and the sum 1 + 2 + .. + 300, added by a recursion 300 calls deep.
EXE
.MODEL SMALL
.186
.STACK 800h                 ; SS:SP = the stack segment : 800h, reserved beyond the file

.CODE
start:
    MOV AX, @DATA
    MOV DS, AX
    MOV BP, SP              ; the stack pointer DOS started us with
    LEA DX, spText
    MOV AH, 9
    INT 21h
    MOV AX, BP
    CALL hex4
    MOV AX, 300
    CALL sum                ; 4 bytes of stack per call: 1200 bytes at the deepest
    PUSH AX
    LEA DX, sumText
    MOV AH, 9
    INT 21h
    POP AX
    CALL hex4
    LEA DX, crlf
    MOV AH, 9
    INT 21h
    MOV AX, 4C00h
    INT 21h

sum:                        ; AX := 1 + 2 + .. + AX
    CMP AX, 0
    JZ sumDone
    PUSH AX
    DEC AX
    CALL sum
    POP BX
    ADD AX, BX
sumDone:
    RET

hex4:                       ; prints AX as four hexadecimal digits
    MOV CX, 4
hex4Digit:
    ROL AX, 4
    PUSH AX
    AND AX, 0Fh
    MOV BX, AX
    MOV DL, BX+digits
    MOV AH, 2
    INT 21h
    POP AX
    LOOP hex4Digit
    RET

.DATA
spText  DB "SP=$"
sumText DB " SUM=$"
crlf    DB 13, 10, "$"
digits  DB "0123456789ABCDEF"
