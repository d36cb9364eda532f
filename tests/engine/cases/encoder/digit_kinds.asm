; Digit kinds.
; init: .PROCESSOR P386 3
; fields: opcode1 D1, modrm 2, digit 04
INSTR SHL 2 69 --0000000--D1--204--000000000000
; fields: opcode1 F7, modrm 3, digit 02
INSTR NOTX 2 158 --0000000--F7--302--000000000000
SEGMENT "code" C
SHL BX, 1
; bytes: D1 E3
NOTX AX, [X]
; bytes: F7 16
