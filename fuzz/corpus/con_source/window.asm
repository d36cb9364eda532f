; window.asm - a ZXF file: a 32-bit program with code and data segments. It counts the
; characters of its text up to the zero byte and returns the count in EAX.
;   zeltocon window.asm           (writes window.zxf)
MODEL ZXF32
.ZXF
.ZXFSTRING 'WINDOW'
.386
STACK 1000h

.DATA
TEXT    DB 'A ZXF program written with ZeltoCon', 0

.CODE
START:
        MOV ESI, OFFSET TEXT
        XOR ECX, ECX
COUNT:
        LODSB
        OR AL, AL
        JZ DONE
        INC ECX
        JMP BYTE COUNT
DONE:
        MOV EAX, ECX
        RET
