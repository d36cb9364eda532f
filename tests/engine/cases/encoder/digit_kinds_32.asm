; Digit kinds. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_REG16, OPT_VALUE_ONE
; fields: opcode1 D1, modrm 2, digit 04
INSTR SHL 2 69 --0000000--D1--204--000000000000
; types: OPT_REG16, OPT_BRACKET_MEMORY
; fields: opcode1 F7, modrm 3, digit 02
INSTR NOTX 2 158 --0000000--F7--302--000000000000
C
SHL BX, 1
; bytes: D1 E3
NOTX AX, [X]
; bytes: F7 15
