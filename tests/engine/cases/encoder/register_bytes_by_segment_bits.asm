; The same register statement in segments of 16 and 32 bits, one after the other: each gets
; the bytes of its segment's bits, and another register its own bytes.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: SEGMENT "data" D
; init: .ADDMODEL MIXED (C 16 0 0 0) (D 32 0 0 0)
; init: .MODEL MIXED
; types: OPT_REG16, OPT_REG16
; fields: operand32 1, opcode1 8B, modrm 1
INSTR MOV 2 2 --0000001--8B--1----000000000000
C
MOV AX, BX
; bytes: 8B D8
D
MOV AX, BX
C
MOV AX, BX
; bytes: 8B D8
D
MOV AX, BX
MOV AX, CX
; bytes: 66 8B D8 66 8B D8 66 8B C8
