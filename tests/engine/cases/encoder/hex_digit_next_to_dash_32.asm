; One hex digit next to a dash. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_NONE, OPT_NONE
; fields: prefix -F, opcode1 9-
INSTR NOP 0 0 -F0000000--9---0----000000000000
C
NOP
; bytes: 0F 09
