; Register added to the opcode. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_REG16, OPT_NONE
; fields: opcode1 50, registerInOpcode 10
INSTR PUSH 2 0 --0000000--50--0----000000000100
C
PUSH CX
; bytes: 51
