; hexsum.asm - a DOS EXE program with separate code, data and stack segments. It adds the
; words of a table and prints the sum in hexadecimal. Loading the data segment's paragraph
; into DS (MOV AX, @DATA) leaves a relocation in the EXE header.
;   zeltocon hexsum.asm           (writes hexsum.exe)
MODEL SMALL
.EXE
STACK 200h
.186

.DATA
TEXT    DB 'Sum of the table: $'
TABLE   DW 1000h, 0234h, 0050h, 0006h, 0AB00h
COUNT   EQU 5
DIGITS  DB '0123456789ABCDEF'
CRLF    DB 'h', 13, 10, '$'

.CODE
START:
        MOV AX, @DATA
        MOV DS, AX
        MOV DX, OFFSET TEXT
        MOV AH, 9
        INT 21h

        XOR AX, AX              ; AX = the sum of the table
        MOV SI, OFFSET TABLE
        MOV CX, COUNT
ADDUP:
        ADD AX, WORD PTR SI
        ADD SI, 2
        LOOP ADDUP

        MOV CX, 4               ; four hexadecimal digits, highest first
DIGIT:
        ROL AX, 4
        PUSH AX
        AND AX, 000Fh
        MOV BX, AX
        MOV DL, BX+DIGITS
        MOV AH, 2
        INT 21h
        POP AX
        LOOP DIGIT

        MOV DX, OFFSET CRLF
        MOV AH, 9
        INT 21h
        MOV AX, 4C00h
        INT 21h
