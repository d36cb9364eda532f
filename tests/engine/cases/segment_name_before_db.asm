; error 3: Syntax Error! [Expected end of line]!
SEGMENT "c" C
C DB 1
