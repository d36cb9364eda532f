; error 3: Can not create macros inside [.IF], [.FOR] and/or [.WHILE]!
.IF 1 EQ 1
MACRO M
.ENDIF
