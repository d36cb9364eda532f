; EXITO ends an object expansion.
OBJECT O I ()
.FOR K = 1 TO 3
EXITO
.NEXT
ENDO
O X ()
ECHO "after"
; echo: after
