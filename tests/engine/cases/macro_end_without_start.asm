; error 4: [ENDM] without [MACRO]!
; error 5: [ENDO] without [OBJECT]!
; error 6: [ENDM] without [MACRO]!
ENDM
ENDO
X ENDM
