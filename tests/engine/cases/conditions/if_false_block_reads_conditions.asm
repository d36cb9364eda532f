; Conditions inside a false block are still read; the blocks are matched by kind.
.IF 0 EQ 1
.IF UNDEFINED EQ 1
; error: Identifier not found [UNDEFINED]
ECHO "no"
.ELSE
ECHO "no"
.ENDIF
.FOR I = UNDEFINED TO 2
.NEXT
.WHILE 1 EQ 1
.WEND
.ELSE
ECHO "else"
.ENDIF
ECHO "end"
; echo: else
; echo: end
