; A flat binary: the bytes of the instructions and data, nothing else.
BIN
.386
    XOR AX, AX
    LEA SI, table
    MOV CX, 4
next:
    ADD AL, [SI]
    INC SI
    LOOP next
    MOV EBX, 12345678h
    JMP 1234h:5678h
table DB 1, 2, 3, 4
