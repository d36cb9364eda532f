; Two calls may define the same label without prefix.
; echo: ok
MACRO M
L:
ENDM
M
M
ECHO "ok"
