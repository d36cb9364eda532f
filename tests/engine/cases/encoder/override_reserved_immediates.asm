; Override, reserved byte and immediates of each size.
; init: .PROCESSOR P386 3
; types: OPT_VALUE, OPT_VALUE
; fields: size1 6, size2 2, override 26, opcode1 E6, reserved AA, immediate 11
INSTR OUT 65 65 --062000026E6--0--AA000001100000
SEGMENT "code" C
OUT 300, -2
; bytes: 26 E6 AA 2C FE FF FF FF
