; Errors in an expansion name the macro and its line.
MACRO M
.IFB
; error M: Name expected [.IFB]!
.IFNB ;
; error M: Name expected [.IFNB]!
ENDM
M
