SEGMENT "code" C
DW x, 1
; error: Syntax Error! [Expected end of line]!
