; The first fitting entry is the one taken; when it has no place for an operand the
; source wrote, the statement is refused instead of losing that operand.
; init: .PROCESSOR P386 3
; fields: opcode1 90
INSTR RET 0 0 --0000000--90--0----000000000000
; fields: opcode1 90
INSTR RET 65 0 --0000000--90--0----000000000000
SEGMENT "code" C
RET 4
; error: Illegal use of [RET]!
