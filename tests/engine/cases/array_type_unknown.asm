; error 3: Invalid Type [BIG]!
SEGMENT "code" C
ARRAY BIG 1, 2
