; A call with fewer arguments after one with more gets nothing for the rest.
; echo: 2
; echo: none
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
