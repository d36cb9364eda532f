; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: opcode1 G0
INSTR NOP 0 0 --0000000--G0--0----000000000000
SEGMENT "code" C
NOP
; error: Invalid instruction data!
