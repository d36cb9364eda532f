; An entry with no place for an operand does not fit: the next one takes it.
; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: opcode1 C3
INSTR RET 0 0 --0000000--C3--0----000000000000
; types: OPT_VALUE, OPT_NONE
; fields: size1 1, opcode1 C2, immediate 10
INSTR RET 65 0 --0100000--C2--0----000001000000
; types: OPT_NONE, OPT_NONE
; fields: opcode1 9C
INSTR PUSH 0 0 --0000000--9C--0----000000000000
; types: OPT_MEMORY, OPT_NONE
; fields: size1 1, opcode1 FF, modrm 2, digit 06
INSTR PUSH 61 0 --0100000--FF--206--000000000000
SEGMENT "code" C
RET 4
; bytes: C2 04 00
RET
; bytes: C3
PUSH VAR
; bytes: FF 36
PUSH
; bytes: 9C
