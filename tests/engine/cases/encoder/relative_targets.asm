; Relative targets back and forward, in each size.
; init: .PROCESSOR P386 3
; types: OPT_MEMORY, OPT_NONE
; fields: size1 0, opcode1 EB, relative 10
INSTR JMP 61 0 --0000000--EB--0----010000000000
; types: OPT_MEMORY, OPT_NONE
; fields: size1 1, opcode1 E8, relative 10
INSTR CALL 61 0 --0100000--E8--0----010000000000
; types: OPT_MEMORY, OPT_NONE
; fields: size1 2, opcode1 E9, relative 10
INSTR JMPD 61 0 --0200000--E9--0----010000000000
SEGMENT "code" C
BACK:
JMP BACK
; bytes: EB FE
CALL AHEAD+1
; bytes: E8 08 00
JMPD BACK
; bytes: E9 F6 FF FF FF
JMP AHEAD
; bytes: EB 00
AHEAD:
