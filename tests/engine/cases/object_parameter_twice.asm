; error 3: Parameter is already added [I]!
; error 4: [ENDO] without [OBJECT]!
OBJECT O I (A, I)
ENDO
