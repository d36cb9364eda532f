; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_VALUE
; fields: opcode1 90
INSTR MOV 2 65 --0000000--90--0----000000000000
SEGMENT "code" C
MOV AX, BYTE 999
; error: BYTE out of range (-128 to +255)!
