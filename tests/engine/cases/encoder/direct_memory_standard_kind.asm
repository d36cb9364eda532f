; Direct memory with the standard kind.
; init: .PROCESSOR P386 3
; types: OPT_MEMORY, OPT_REG16
; fields: size1 1, opcode1 89, modrm 1, displacement 10
INSTR MOV 61 2 --0100000--89--1----000100000000
SEGMENT "code" C
MOV VAR, AX
; bytes: 89 06 04 00
VAR DW 0
; bytes: 00 00
