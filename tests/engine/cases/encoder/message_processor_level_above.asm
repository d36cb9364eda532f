; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: level 4
INSTR NOP 0 0 --4000000------0----000000000000
SEGMENT "code" C
NOP
; error: This instruction is only available in 486-mode and higher!
