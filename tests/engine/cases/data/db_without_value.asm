SEGMENT "code" C
DB
; error: Value expected!
