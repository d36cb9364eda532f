; Statements of one shape, one after the other: each gets its own register, immediate and
; relative target.
; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_VALUE
; fields: size2 1, opcode1 B8, immediate 01, registerInOpcode 10
INSTR MOV 2 65 --0010000--B8--0----000000100100
; types: OPT_MEMORY, OPT_NONE
; fields: size1 0, opcode1 EB, relative 10
INSTR JMP 61 0 --0000000--EB--0----010000000000
SEGMENT "code" C
HERE:
MOV AX, 1
; bytes: B8 01 00
MOV AX, 1234h
; bytes: B8 34 12
MOV CX, 2
; bytes: B9 02 00
JMP HERE
; bytes: EB F5
JMP THERE
; bytes: EB 00
THERE:
