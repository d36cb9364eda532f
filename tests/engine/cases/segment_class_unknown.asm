; error 2: Identifier not found [NOPE]!
SEGMENT "d" C NOPE
