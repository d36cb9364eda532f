.FOR I = 1 TO 1
X OBJECT I ()
; error: Can not create objects inside [.IF], [.FOR] and/or [.WHILE]!
.NEXT
