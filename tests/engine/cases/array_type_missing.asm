; error 3: Array Type expected!
SEGMENT "code" C
ARRAY
