SEGMENT "c" C
C DB 1
; error: Syntax Error! [Expected end of line]!
