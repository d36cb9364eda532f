; An equate written as a whole operand gives its value, and a register stays a register.
; init: .PROCESSOR P86 0
; fields: size2 1, opcode1 B8, immediate 01, registerInOpcode 10
INSTR MOV 2 65 --0010000--B8--0----000000100100
; fields: opcode1 89, modrm 1
INSTR MOV 2 2 --0000000--89--1----000000000000
SEGMENT "code" C
NUM EQU 1234h
~~TOP EQU 5
TEXT EQUS "AB"
    mov ax, NUM
; bytes: B8 34 12
    mov cx, TOP
; bytes: B9 05 00
    mov dx, ~~TOP
; bytes: BA 05 00
    mov bx, cx
; bytes: 89 CB
    mov di, TEXT
; bytes: BF 41 42
COUNT = 2
    mov si, COUNT
; bytes: BE 02 00
