SEGMENT "code" C
ARRAY BIG 1, 2
; error: Invalid Type [BIG]!
