; error 3: Segment not found [NOSEG]!
SEGMENT "c" C
SECTION s NOSEG
