; error 4: [.ENDIF] expected, but [.NEXT] found!
; error 5: [.ENDIF] expected, but [.WEND] found!
.IF 1 EQ 1
.NEXT
.WEND
.ENDIF
