; error 3: Identifier not found [NOPE]!
SEGMENT "code" C
DB "a" + nope
