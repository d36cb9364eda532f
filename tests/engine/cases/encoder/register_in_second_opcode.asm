; Register of operand 2 added to the second opcode byte.
; init: .PROCESSOR P386 3
; types: OPT_AX, OPT_REG16
; fields: opcode1 0F, opcode2 90, registerInOpcode 01
INSTR XCHG 9 2 --0000000--0F900----000000000010
SEGMENT "code" C
XCHG AX, DI
; bytes: 0F 97
