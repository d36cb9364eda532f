; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: level -
INSTR NOP 0 0 ---000000------0----000000000000
SEGMENT "code" C
NOP
; error: Invalid processor code!
