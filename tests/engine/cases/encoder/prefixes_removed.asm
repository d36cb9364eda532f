; Prefixes removed from the table are gone from the bytes.
; init: .PROCESSOR P386 3
; types: OPT_REG16, OPT_MEMORY
; fields: sizePrefixes 1111, opcode1 8D, modrm 1
INSTR LEA 2 61 --0001111--8D--1----000000000000
.REMOVEINSTRPREFIXES
SEGMENT "code" C
LEA CX, VAR
; bytes: 8D 0E
