OBJECT O I (A)
ENDO
O
; error: Object name expected!
O P
; error: [ ( ] expected!
O P (1
; error: [ ) ] expected!
O P 1)
; error: [ ( ] expected!
O P (1) x
; error: Syntax Error! [Expected end of line]!
