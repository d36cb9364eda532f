.IF 0 EQ 1
.FOR I = 1 TO 1
.ENDIF
; error: [.NEXT] expected, but [.ENDIF] found!
.WEND
; error: [.NEXT] expected, but [.WEND] found!
.ELSE
; error: .ELSE without .IF!
.NEXT
.ENDIF
