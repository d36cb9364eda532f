; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_NONE
; fields: opcode1 90
INSTR INC 2 0 --0000000--90--0----000000000000
SEGMENT "code" C
INC AX,
; error: Illegal use of [INC]!
