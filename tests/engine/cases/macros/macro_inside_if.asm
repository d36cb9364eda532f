.IF 1 EQ 1
MACRO M
; error: Can not create macros inside [.IF], [.FOR] and/or [.WHILE]!
.ENDIF
