; error 3: [ENDS] without [SECTION]!
SEGMENT "c" C
ENDS
