SEGMENT "c" C
PROC
; error: Procedure name expected!
