OBJECT O
; error: Object name parameter expected!
