; The digit is read only by the kinds that use it. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_REG16, OPT_REG16
; fields: opcode1 89, modrm 1, digit ZZ
INSTR MOV 2 2 --0000000--89--1ZZ--000000000000
; types: OPT_NONE, OPT_NONE
; fields: opcode1 90, modrm 6, digit ZZ
INSTR NOP 0 0 --0000000--90--6ZZ--000000000000
C
MOV AX, BX
; bytes: 89 D8
NOP
; bytes: 90
