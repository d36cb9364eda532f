; stack.asm - a DOS EXE program that asks for its stack with STACK and uses it deeply: it
; prints its initial stack pointer and the sum 1 + 2 + .. + 300, added by a recursion 300
; calls deep.
;   zeltocon stack.asm            (writes stack.exe)
MODEL SMALL
.EXE
STACK 800h
.186

.DATA
SPTEXT  DB 'SP=$'
SUMTEXT DB ' SUM=$'
CRLF    DB 13, 10, '$'
DIGITS  DB '0123456789ABCDEF'

.CODE
START:
        MOV AX, @DATA
        MOV DS, AX
        MOV BP, SP              ; the stack pointer DOS started us with
        MOV DX, OFFSET SPTEXT
        MOV AH, 9
        INT 21h
        MOV AX, BP
        CALL HEX4
        MOV AX, 300
        CALL SUM                ; 4 bytes of stack per call: 1200 bytes at the deepest
        PUSH AX
        MOV DX, OFFSET SUMTEXT
        MOV AH, 9
        INT 21h
        POP AX
        CALL HEX4
        MOV DX, OFFSET CRLF
        MOV AH, 9
        INT 21h
        MOV AX, 4C00h
        INT 21h

SUM:                            ; AX := 1 + 2 + .. + AX
        CMP AX, 0
        JZ SUMDONE
        PUSH AX
        DEC AX
        CALL SUM
        POP BX
        ADD AX, BX
SUMDONE:
        RET

HEX4:                           ; prints AX as four hexadecimal digits
        MOV CX, 4
HEX4DIGIT:
        ROL AX, 4
        PUSH AX
        AND AX, 000Fh
        MOV BX, AX
        MOV DL, BX+DIGITS
        MOV AH, 2
        INT 21h
        POP AX
        LOOP HEX4DIGIT
        RET
