; error 3: Syntax Error! [Expected end of line]!
SEGMENT "code" C
DB 1 2
