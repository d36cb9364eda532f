; error 5: Identifier already exists [~~M]!
MACRO M
ENDM
MACRO M
ENDM
M
