MACRO
; error: Macro name expected!
