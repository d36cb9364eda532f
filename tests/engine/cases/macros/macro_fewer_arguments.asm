; A call with fewer arguments after one with more gets nothing for the rest.
MACRO P A, B
.IFB {B}
ECHO "none"
.ENDIF
.IFNB {B}
ECHO B
.ENDIF
ENDM
P 1, 2
P 3
; echo: 2
; echo: none
