.ELSE
; error: .ELSE without .IF!
.ENDIF
; error: .ENDIF without .IF!
.NEXT
; error: .NEXT without .FOR!
.WEND
; error: .WEND without .WHILE!
.FOR I = 1 TO 1
.ELSE
; error: .ELSE without .IF!
.NEXT
