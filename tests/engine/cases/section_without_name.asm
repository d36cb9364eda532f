; error 3: Section name expected!
SEGMENT "c" C
SECTION
