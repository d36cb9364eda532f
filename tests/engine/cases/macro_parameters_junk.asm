; error 3: Syntax Error! [Expected end of line]!
; fatal: [MACRO] [M] without [ENDM] [M]!
M MACRO A B
