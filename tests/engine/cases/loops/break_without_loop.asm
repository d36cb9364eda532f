.IF 1 EQ 1
.BREAK
; error: .BREAK without loop!
.CONTINUE
; error: .CONTINUE without loop!
.ENDIF
