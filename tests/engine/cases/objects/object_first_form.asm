; An object named with the first form.
OBJECT O I (V)
~I = V
ENDO
O K (9) ; comment
ECHO K
; echo: 9
