; The instance parameter names the members.
POINT OBJECT P (X, Y)
~P&.X = X
~P&.Y = Y
ENDO
POINT A1 (3, 4)
ECHO A1.X + "," + A1.Y
; echo: 3,4
