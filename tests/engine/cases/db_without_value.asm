; error 3: Value expected!
SEGMENT "code" C
DB
