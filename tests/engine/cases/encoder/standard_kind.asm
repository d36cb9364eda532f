; Standard kind, 66h only in a 32-bit segment.
; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_REG16
; fields: size1 1, size2 1, sizePrefixes 0001, opcode1 89, modrm 1
INSTR MOV 2 2 --0110001--89--1----000000000000
SEGMENT "code" C
MOV AX, BX
; bytes: 89 D8
