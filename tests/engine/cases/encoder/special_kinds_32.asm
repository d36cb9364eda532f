; Special kinds. In a 32-bit segment.
; init: .PROCESSOR P386 3
; init: SEGMENT "code" C
; init: .ADDMODEL FLAT (C 32 0 0 0)
; init: .MODEL FLAT
; types: OPT_REG8, OPT_BX_SI
; fields: opcode1 8A, modrm 4, digit 00
INSTR MOV 1 104 --0000000--8A--400--000000000000
; types: OPT_BX_DI_VALUE, OPT_REG8
; fields: opcode1 88, modrm 5, digit 41
INSTR MOV 117 1 --0000000--88--541--000000000000
C
MOV DH, [BX+SI]
; bytes: 8A 30
MOV BX+DI+2, CL
; bytes: 88 49
