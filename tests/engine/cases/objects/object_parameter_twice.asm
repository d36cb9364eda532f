OBJECT O I (A, I)
; error: Parameter is already added [I]!
ENDO
; error: [ENDO] without [OBJECT]!
