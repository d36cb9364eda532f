; Register added to the opcode.
; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_NONE
; fields: opcode1 50, registerInOpcode 10
INSTR PUSH 2 0 --0000000--50--0----000000000100
SEGMENT "code" C
PUSH CX
; bytes: 51
