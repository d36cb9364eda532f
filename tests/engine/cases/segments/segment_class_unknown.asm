SEGMENT "d" C NOPE
; error: Identifier not found [NOPE]!
