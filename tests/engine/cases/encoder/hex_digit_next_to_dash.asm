; One hex digit next to a dash.
; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: prefix -F, opcode1 9-
INSTR NOP 0 0 -F0000000--9---0----000000000000
SEGMENT "code" C
NOP
; bytes: 0F 09
