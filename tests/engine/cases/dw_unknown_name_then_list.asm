; error 3: Syntax Error! [Expected end of line]!
SEGMENT "code" C
DW x, 1
