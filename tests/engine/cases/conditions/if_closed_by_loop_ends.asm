.IF 1 EQ 1
.NEXT
; error: [.ENDIF] expected, but [.NEXT] found!
.WEND
; error: [.ENDIF] expected, but [.WEND] found!
.ENDIF
