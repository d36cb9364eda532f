; Register of operand 2 added to the second opcode byte. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_AX, OPT_REG16
; fields: opcode1 0F, opcode2 90, registerInOpcode 01
INSTR XCHG 9 2 --0000000--0F900----000000000010
C
XCHG AX, DI
; bytes: 0F 97
