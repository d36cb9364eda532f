MACRO M A, B, a
; error: Parameter is already added [A]!
