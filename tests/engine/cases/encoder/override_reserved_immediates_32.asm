; Override, reserved byte and immediates of each size. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_VALUE, OPT_VALUE
; fields: size1 6, size2 2, override 26, opcode1 E6, reserved AA, immediate 11
INSTR OUT 65 65 --062000026E6--0--AA000001100000
C
OUT 300, -2
; bytes: 26 E6 AA 2C FE FF FF FF
