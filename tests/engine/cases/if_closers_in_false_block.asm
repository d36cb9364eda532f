; error 5: [.ENDIF] expected, but [.NEXT] found!
; error 6: [.ENDIF] expected, but [.WEND] found!
.IF 0 EQ 1
.IF 1 EQ 1
.NEXT
.WEND
.ENDIF
.ENDIF
