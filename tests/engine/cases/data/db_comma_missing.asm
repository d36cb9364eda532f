SEGMENT "code" C
DB 1 2
; error: Syntax Error! [Expected end of line]!
