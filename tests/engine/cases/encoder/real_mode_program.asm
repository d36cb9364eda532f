; A real-mode program: the bytes an independent assembler gives for the same instructions.
; init: .PROCESSOR P86 0
; init: .PROCESSOR P386 3
; types: OPT_REG8, OPT_VALUE
; fields: size2 0, opcode1 B0, immediate 01, registerInOpcode 10
INSTR MOV 1 65 --0000000--B0--0----000000100100
; types: OPT_REG16, OPT_VALUE
; fields: size2 1, opcode1 B8, immediate 01, registerInOpcode 10
INSTR MOV 2 65 --0010000--B8--0----000000100100
; types: OPT_REG32, OPT_VALUE
; fields: level 3, size2 2, sizePrefixes 0100, opcode1 B8, immediate 01, registerInOpcode 10
INSTR MOV 3 65 --3020100--B8--0----000000100100
; types: OPT_MEMORY, OPT_AX
; fields: size1 1, opcode1 A3, displacement 10
INSTR MOV 61 9 --0100000--A3--0----000100000000
; types: OPT_AX, OPT_BRACKET_MEMORY
; fields: size2 1, opcode1 A1, displacement 01
INSTR MOV 9 158 --0010000--A1--0----000010000000
; types: OPT_SEGREG, OPT_REG16
; fields: opcode1 8E, modrm 1
INSTR MOV 4 2 --0000000--8E--1----000000000000
; types: OPT_REG16, OPT_SEGREG
; fields: opcode1 8C, modrm 1
INSTR MOV 2 4 --0000000--8C--1----000000000000
; types: OPT_REG16, OPT_REG16
; fields: opcode1 89, modrm 1
INSTR MOV 2 2 --0000000--89--1----000000000000
; types: OPT_REG8, OPT_BX_SI
; fields: opcode1 8A, modrm 4, digit 00
INSTR MOV 1 104 --0000000--8A--400--000000000000
; types: OPT_BX_DI_VALUE, OPT_REG8
; fields: size1 6, opcode1 88, modrm 5, digit 41, displacement 10
INSTR MOV 117 1 --0600000--88--541--000100000000
; types: OPT_SEG_DI, OPT_REG8
; fields: override 26, opcode1 88, modrm 5, digit 05
INSTR MOV 32 1 --00000002688--505--000000000000
; types: OPT_REG16, OPT_REG16
; fields: opcode1 01, modrm 1
INSTR ADD 2 2 --0000000--01--1----000000000000
; types: OPT_REG16, OPT_NONE
; fields: opcode1 50, registerInOpcode 10
INSTR PUSH 2 0 --0000000--50--0----000000000100
; types: OPT_REG16, OPT_NONE
; fields: opcode1 58, registerInOpcode 10
INSTR POP 2 0 --0000000--58--0----000000000100
; types: OPT_REG16, OPT_NONE
; fields: opcode1 40, registerInOpcode 10
INSTR INC 2 0 --0000000--40--0----000000000100
; types: OPT_VALUE, OPT_NONE
; fields: opcode1 CD, immediate 10
INSTR INT 65 0 --0000000--CD--0----000001000000
; types: OPT_REG16, OPT_VALUE_ONE
; fields: opcode1 D1, modrm 2, digit 04
INSTR SHL 2 69 --0000000--D1--204--000000000000
; types: OPT_MOVSB, OPT_NONE
; fields: opcode1 F3, opcode2 A4
INSTR REP 81 0 --0000000--F3A40----000000000000
; types: OPT_MEMORY, OPT_NONE
; fields: opcode1 75, relative 10
INSTR JNZ 61 0 --0000000--75--0----010000000000
; types: OPT_MEMORY, OPT_NONE
; fields: size1 1, opcode1 E8, relative 10
INSTR CALL 61 0 --0100000--E8--0----010000000000
; types: OPT_FAR_ADDRESS, OPT_NONE
; fields: size1 1, size2 1, opcode1 EA, immediate 11
INSTR JMP 300 0 --0110000--EA--0----000001100000
; types: OPT_MEMORY, OPT_NONE
; fields: opcode1 EB, relative 10
INSTR JMP 61 0 --0000000--EB--0----010000000000
; types: OPT_NONE, OPT_NONE
; fields: opcode1 C3
INSTR RET 0 0 --0000000--C3--0----000000000000
SEGMENT "code" C
SIX EQU 6
START:
    mov ax, 1234h
; bytes: B8 34 12
    mov cx, 10
; bytes: B9 0A 00
    mov dl, 41h
; bytes: B2 41
    mov bx, cx
; bytes: 89 CB
    add ax, bx
; bytes: 01 D8
    mov var, ax
; bytes: A3 3A 00
    mov ax, [var]
; bytes: A1 3A 00
    push cx
; bytes: 51
    pop dx
; bytes: 5A
    inc si
; bytes: 46
    int 21h
; bytes: CD 21
    mov al, [bx+si]
; bytes: 8A 00
    mov [bx+di+SIX], cl
; bytes: 88 49 06
    mov es:[di], al
; bytes: 26 88 05
    shl ax, 1
; bytes: D1 E0
    rep movsb
; bytes: F3 A4
    P386
    mov eax, 12345678h
; bytes: 66 B8 78 56 34 12
    jnz fwd
; bytes: 75 0A
    call fwd
; bytes: E8 07 00
    jmp 1234h:5678h
; bytes: EA 78 56 34 12
    jmp start
; bytes: EB CB
fwd:
    mov ds, ax
; bytes: 8E D8
    mov ax, ds
; bytes: 8C D8
    ret
; bytes: C3
var dw 0
; bytes: 00 00
