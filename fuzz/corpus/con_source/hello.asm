; hello.asm - a DOS COM program: prints a greeting and ends.
;   zeltocon hello.asm            (writes hello.com)
.COM
ORG 100h

        JMP BEGIN
MSG     DB 'Hello from ZeltoCon!', 13, 10, '$'

BEGIN:
        MOV DX, OFFSET MSG      ; DS:DX = the text, DOS function 9 prints up to "$"
        MOV AH, 9
        INT 21h
        MOV AX, 4C00h           ; end with exit code 0
        INT 21h
