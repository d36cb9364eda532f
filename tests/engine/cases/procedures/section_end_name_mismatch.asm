SEGMENT "c" C
SECTION s
t ENDS
; error: [T] does not match section name!
ENDS
