; init: .PROCESSOR P386 3
; types: OPT_MEMORY, OPT_MEMORY
; fields: opcode1 89, modrm 1
INSTR MOV 61 61 --0000000--89--1----000000000000
SEGMENT "code" C
MOV A, B
; error: Invalid ModR/M combination (memory-to-memory)!
