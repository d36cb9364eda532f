; Lower-case data reads as upper case. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_NONE, OPT_NONE
; fields: prefix 2e, opcode1 c3
INSTR NOP 0 0 2e0000000--c3--0----000000000000
C
NOP
; bytes: 2E C3
