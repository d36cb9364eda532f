M MACRO A B
; error: Syntax Error! [Expected end of line]!
; fatal: [MACRO] [M] without [ENDM] [M]!
