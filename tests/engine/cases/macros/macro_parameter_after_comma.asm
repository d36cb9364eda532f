MACRO M A,
; error: Need parameter name after [ , ]!
