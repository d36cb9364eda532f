OBJECT
; error: Object name expected!
