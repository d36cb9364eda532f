; Segment digits 0 and past 6 give no address. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_NONE, OPT_NONE
; fields: opcode1 9A, seg16 7, seg32 0, paragraphs 1
INSTR FAR 0 0 --0000000--9A--0----000000070001
C
FAR
; bytes: 9A
