; The second word ends a definition in any spelling, and only as a whole word.
MACRO M
Q ENDMX
; error M: Unknown identifiers [Q] [ENDMX]!
m eNdM
M
Q endo
; error: [ENDO] without [OBJECT]!
