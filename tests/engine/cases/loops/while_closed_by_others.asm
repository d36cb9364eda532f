.WHILE 1 EQ 0
.ENDIF
; error: [.WEND] expected, but [.ENDIF] found!
.NEXT
; error: [.WEND] expected, but [.NEXT] found!
.WEND
