.IF 0 EQ 1
ENDM
; error: [ENDM] without [MACRO]!
.ENDIF
