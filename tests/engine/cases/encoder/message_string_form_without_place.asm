; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: opcode1 90
INSTR REP 0 0 --0000000--90--0----000000000000
SEGMENT "code" C
REP MOVS
; error: Illegal use of [REP]!
