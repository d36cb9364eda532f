MACRO M
ENDM
MACRO M
ENDM
; error: Identifier already exists [~~M]!
M
