; error 4: [.WEND] expected, but [.ENDIF] found!
; error 5: [.WEND] expected, but [.NEXT] found!
.WHILE 1 EQ 0
.ENDIF
.NEXT
.WEND
