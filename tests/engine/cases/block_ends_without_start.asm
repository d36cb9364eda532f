; error 6: .ELSE without .IF!
; error 7: .ENDIF without .IF!
; error 8: .NEXT without .FOR!
; error 9: .WEND without .WHILE!
; error 11: .ELSE without .IF!
.ELSE
.ENDIF
.NEXT
.WEND
.FOR I = 1 TO 1
.ELSE
.NEXT
