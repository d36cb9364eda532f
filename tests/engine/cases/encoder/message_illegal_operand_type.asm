; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_REG16
; fields: opcode1 90
INSTR MOV 2 2 --0000000--90--0----000000000000
SEGMENT "code" C
MOV AX, 1
; error: Illegal use of [MOV]!
