; Of two entries of one type pair the first wins, also when listed after a statement.
; init: .PROCESSOR P386 3
; fields: opcode1 90
INSTR NOP 0 0 --0000000--90--0----000000000000
SEGMENT "code" C
NOP
; bytes: 90
INSTR NOP 0 0 --0000000--91--0----000000000000
INSTR NOP 65 0 --0000000--92--0----000001000000
NOP
; bytes: 90
NOP 7
; bytes: 92 07
