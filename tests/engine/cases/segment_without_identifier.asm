; error 2: Segment identifier expected!
SEGMENT "d"
