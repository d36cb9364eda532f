; Of two entries of one type pair the first wins, also when listed after a statement. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_NONE, OPT_NONE
; fields: opcode1 90
INSTR NOP 0 0 --0000000--90--0----000000000000
C
NOP
; bytes: 90
; types: OPT_NONE, OPT_NONE
INSTR NOP 0 0 --0000000--91--0----000000000000
; types: OPT_VALUE, OPT_NONE
INSTR NOP 65 0 --0000000--92--0----000001000000
NOP
; bytes: 90
NOP 7
; bytes: 92 07
