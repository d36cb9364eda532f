; Among the entries that take every operand the first still wins. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_NONE, OPT_NONE
; fields: opcode1 C3
INSTR RET 0 0 --0000000--C3--0----000000000000
; types: OPT_VALUE, OPT_NONE
; fields: size1 1, opcode1 C2, immediate 10
INSTR RET 65 0 --0100000--C2--0----000001000000
; types: OPT_VALUE, OPT_NONE
; fields: size1 1, opcode1 CA, immediate 10
INSTR RET 65 0 --0100000--CA--0----000001000000
C
RET 4
; bytes: C2 04 00
