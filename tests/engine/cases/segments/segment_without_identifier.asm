SEGMENT "d"
; error: Segment identifier expected!
