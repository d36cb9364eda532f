; error 4: [.NEXT] expected, but [.ENDIF] found!
; error 5: [.NEXT] expected, but [.WEND] found!
.FOR I = 1 TO 1
.ENDIF
.WEND
.NEXT
