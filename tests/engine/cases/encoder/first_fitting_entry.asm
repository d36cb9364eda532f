; First fitting entry wins, by type or register code.
; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_VALUE_ONE
; fields: opcode1 D1, modrm 2, digit 04
INSTR SHL 2 69 --0000000--D1--204--000000000000
; types: OPT_REG16, OPT_VALUE
; fields: size2 0, opcode1 C1, modrm 2, digit 04, immediate 01
INSTR SHL 2 65 --0000000--C1--204--000000100000
SEGMENT "code" C
SHL AX, 1
; bytes: D1 E0
SHL AX, 3
; bytes: C1 E0 03
