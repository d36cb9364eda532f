; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: opcode1 9A, seg16 5
INSTR CALLF 0 0 --0000000--9A--0----000000050000
SEGMENT "code" C
CALLF
; error: Segment not found [.FSEG]!
