; Far address: offset then segment. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_FAR_ADDRESS, OPT_NONE
; fields: size1 1, size2 1, opcode1 EA, immediate 11
INSTR JMP 300 0 --0110000--EA--0----000001100000
C
JMP 1234h:5678h
; bytes: EA 78 56 34 12
