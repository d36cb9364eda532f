; .CONTINUE on the last pass, straight in the body.
.FOR I = 1 TO 2
ECHO I
.CONTINUE
ECHO "no"
.NEXT
ECHO "end"
; echo: 1
; echo: 2
; echo: end
