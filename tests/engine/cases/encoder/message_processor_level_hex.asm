; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: level A
INSTR NOP 0 0 --A000000------0----000000000000
; types: OPT_NONE, OPT_NONE
; fields: opcode1 90
INSTR NOP 0 0 --0000000--90--0----000000000000
SEGMENT "code" C
NOP
; error: This instruction is only available in 1086-mode and higher!
