; EXITM ends the expansion and its open blocks.
MACRO M
.IF 1 EQ 1
EXITM
.ENDIF
ECHO "no"
ENDM
M
ECHO "after"
; echo: after
