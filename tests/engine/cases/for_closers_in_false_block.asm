; error 6: [.NEXT] expected, but [.ENDIF] found!
; error 7: [.NEXT] expected, but [.WEND] found!
; error 8: .ELSE without .IF!
.IF 0 EQ 1
.FOR I = 1 TO 1
.ENDIF
.WEND
.ELSE
.NEXT
.ENDIF
