X EQU 1
OBJECT X I ()
ENDO
; error: Identifier already exists [X]!
