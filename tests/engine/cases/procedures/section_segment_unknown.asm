SEGMENT "c" C
SECTION s NOSEG
; error: Segment not found [NOSEG]!
