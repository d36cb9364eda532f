; Lower-case data reads as upper case.
; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: prefix 2e, opcode1 c3
INSTR NOP 0 0 2e0000000--c3--0----000000000000
SEGMENT "code" C
NOP
; bytes: 2E C3
