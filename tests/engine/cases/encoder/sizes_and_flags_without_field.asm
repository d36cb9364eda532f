; Size digits past 6 and flags other than 1 give no field.
; init: .PROCESSOR P386 3
; types: OPT_VALUE, OPT_VALUE
; fields: size1 7, size2 -, opcode1 90, immediate 11
INSTR IMM 65 65 --07-0000--90--0----000001100000
; types: OPT_VALUE, OPT_VALUE
; fields: size1 1, size2 1, opcode1 91, reloc 2, relative 2A, displacement -2, immediate 20
INSTR IMX 65 65 --0110000--91--0----22A-22000000
SEGMENT "code" C
IMM 1, 2
; bytes: 90
IMX 1, 2
; bytes: 91
