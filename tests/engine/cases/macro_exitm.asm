; EXITM ends the expansion and its open blocks.
; echo: after
MACRO M
.IF 1 EQ 1
EXITM
.ENDIF
ECHO "no"
ENDM
M
ECHO "after"
