DB 1
; error: Undefined segment [Can not write data]!
