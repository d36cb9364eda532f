; error 4: Can not create a section inside another section!
SEGMENT "c" C
SECTION a
SECTION b
ENDS
