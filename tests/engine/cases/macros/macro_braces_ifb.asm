; Braces pass a parameter to .IFB unchanged.
MACRO T A, B
.IFB {B}
ECHO "blank"
.ENDIF
.IFNB {A}
ECHO "given"
.ENDIF
.IFB X
ECHO "never"
.ENDIF
ENDM
T 1
; echo: blank
; echo: given
