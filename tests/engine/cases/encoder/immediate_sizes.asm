; Immediate sizes 8, 16, 64 and 80 bits.
; init: .PROCESSOR P386 3
; types: OPT_VALUE, OPT_VALUE
; fields: size1 0, size2 1, immediate 11
INSTR IMM 65 65 --0010000------0----000001100000
; types: OPT_VALUE, OPT_VALUE
; fields: size1 3, size2 5, immediate 11
INSTR IMMQ 65 65 --0350000------0----000001100000
SEGMENT "code" C
IMM 1, 2
; bytes: 01 02 00
IMMQ -1, 3
; bytes: FF FF FF FF FF FF FF FF 03 00 00 00 00 00 00 00 00 00
