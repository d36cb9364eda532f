SEGMENT "c" C
ENDS
; error: [ENDS] without [SECTION]!
