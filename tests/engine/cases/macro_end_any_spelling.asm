; The second word ends a definition in any spelling, and only as a whole word.
; error M 1: Unknown identifiers [Q] [ENDMX]!
; error 8: [ENDO] without [OBJECT]!
MACRO M
Q ENDMX
m eNdM
M
Q endo
