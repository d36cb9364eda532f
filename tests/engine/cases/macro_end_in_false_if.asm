; error 3: [ENDM] without [MACRO]!
.IF 0 EQ 1
ENDM
.ENDIF
