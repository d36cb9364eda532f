; error 3: Procedure name expected!
SEGMENT "c" C
PROC
