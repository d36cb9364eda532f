SEGMENT "c" C
SECTION
; error: Section name expected!
