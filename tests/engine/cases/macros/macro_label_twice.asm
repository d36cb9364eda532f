; Two calls may define the same label without prefix.
MACRO M
L:
ENDM
M
M
ECHO "ok"
; echo: ok
