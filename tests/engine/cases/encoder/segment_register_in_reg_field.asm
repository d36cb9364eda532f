; Segment register in the reg field, either side.
; init: .PROCESSOR P386 3
; types: OPT_SEGREG, OPT_REG16
; fields: opcode1 8E, modrm 1
INSTR MOV 4 2 --0000000--8E--1----000000000000
; types: OPT_REG16, OPT_SEGREG
; fields: opcode1 8C, modrm 1
INSTR MOV 2 4 --0000000--8C--1----000000000000
SEGMENT "code" C
MOV DS, AX
; bytes: 8E D8
MOV AX, DS
; bytes: 8C D8
