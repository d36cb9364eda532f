SEGMENT "c" C
SECTION a
b SECTION
; error: Can not create a section inside another section!
ENDS
