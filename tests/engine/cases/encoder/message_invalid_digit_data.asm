; init: .PROCESSOR P386 3
; types: OPT_NONE, OPT_NONE
; fields: modrm 2, digit 0x
INSTR NOP 0 0 --0000000------20x--000000000000
SEGMENT "code" C
NOP
; error: Invalid instruction data!
