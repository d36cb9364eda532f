; Errors in an expansion name the macro and its line.
; error M 1: Name expected [.IFB]!
; error M 2: Name expected [.IFNB]!
MACRO M
.IFB
.IFNB ;
ENDM
M
