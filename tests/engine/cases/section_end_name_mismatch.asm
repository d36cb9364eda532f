; error 4: [T] does not match section name!
SEGMENT "c" C
SECTION s
t ENDS
ENDS
