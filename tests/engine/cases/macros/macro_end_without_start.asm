ENDM
; error: [ENDM] without [MACRO]!
ENDO
; error: [ENDO] without [OBJECT]!
X ENDM
; error: [ENDM] without [MACRO]!
