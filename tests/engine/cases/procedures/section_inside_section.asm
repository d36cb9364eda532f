SEGMENT "c" C
SECTION a
SECTION b
; error: Can not create a section inside another section!
ENDS
