; Segment digits 0 and past 6 give no address.
; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: opcode1 9A, seg16 7, seg32 0, paragraphs 1
INSTR FAR 0 0 --0000000--9A--0----000000070001
SEGMENT "code" C
FAR
; bytes: 9A
