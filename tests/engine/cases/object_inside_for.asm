; error 3: Can not create objects inside [.IF], [.FOR] and/or [.WHILE]!
.FOR I = 1 TO 1
X OBJECT I ()
.NEXT
