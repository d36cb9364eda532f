; Loops over expansion lines substitute on every pass.
MACRO REP N, S
.FOR K = 1 TO N
ECHO S
.NEXT
ENDM
REP 2, "r"
; echo: r
; echo: r
