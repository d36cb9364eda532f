SEGMENT "code" C
DB "a" + nope
; error: Identifier not found [NOPE]!
