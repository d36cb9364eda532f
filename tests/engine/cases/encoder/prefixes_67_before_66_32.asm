; 67h before 66h, and both are for the other width too. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_REG16, OPT_MEMORY
; fields: sizePrefixes 1111, opcode1 8D, modrm 1
INSTR LEA 2 61 --0001111--8D--1----000000000000
C
LEA CX, VAR
; bytes: 67 66 8D 0E
