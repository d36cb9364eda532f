OBJECT O I A
; error: [ ( ] expected!
