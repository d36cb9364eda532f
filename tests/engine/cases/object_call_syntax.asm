; error 8: Object name expected!
; error 9: [ ( ] expected!
; error 10: [ ) ] expected!
; error 11: [ ( ] expected!
; error 12: Syntax Error! [Expected end of line]!
OBJECT O I (A)
ENDO
O
O P
O P (1
O P 1)
O P (1) x
