.IF 0 EQ 1
.WHILE 1 EQ 1
.ENDIF
; error: [.WEND] expected, but [.ENDIF] found!
.NEXT
; error: [.WEND] expected, but [.NEXT] found!
.WEND
.ENDIF
