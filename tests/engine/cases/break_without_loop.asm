; error 4: .BREAK without loop!
; error 5: .CONTINUE without loop!
.IF 1 EQ 1
.BREAK
.CONTINUE
.ENDIF
