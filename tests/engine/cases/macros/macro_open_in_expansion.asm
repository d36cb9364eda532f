; A definition opened inside an expansion is reported when the expansion ends.
MACRO OUTER
MACRO INNER
ENDM
OUTER
; fatal: [MACRO] [INNER] without [ENDM] [OUTER]!
ECHO "after"
; echo: after
