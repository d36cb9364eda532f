; An object named with the first form.
; echo: 9
OBJECT O I (V)
~I = V
ENDO
O K (9) ; comment
ECHO K
