; An entry with one place does not take two operands.
; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_NONE
; fields: opcode1 D1, modrm 2, digit 04
INSTR SHL 2 0 --0000000--D1--204--000000000000
; types: OPT_REG16, OPT_VALUE
; fields: size2 0, opcode1 C1, modrm 2, digit 04, immediate 01
INSTR SHL 2 65 --0000000--C1--204--000000100000
SEGMENT "code" C
SHL AX, 3
; bytes: C1 E0 03
SHL AX
; bytes: D1 E0
