; When no entry has a place for every operand the source wrote, the statement is refused
; instead of losing an operand.
; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: opcode1 90
INSTR RET 0 0 --0000000--90--0----000000000000
; types: OPT_WORD_VALUE, OPT_NONE
; fields: opcode1 90
INSTR RET 67 0 --0000000--90--0----000000000000
SEGMENT "code" C
RET 4
; error: Illegal use of [RET]!
