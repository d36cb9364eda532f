; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: level b
INSTR NOP 0 0 --b000000------0----000000000000
SEGMENT "code" C
NOP
; error: This instruction is only available in 1186-mode and higher!
