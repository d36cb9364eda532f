; error 4: Identifier already exists [X]!
X EQU 1
OBJECT X I ()
ENDO
