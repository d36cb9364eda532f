; error 5: [.WEND] expected, but [.ENDIF] found!
; error 6: [.WEND] expected, but [.NEXT] found!
.IF 0 EQ 1
.WHILE 1 EQ 1
.ENDIF
.NEXT
.WEND
.ENDIF
