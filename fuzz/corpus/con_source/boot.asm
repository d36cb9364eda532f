; boot.asm - a boot sector: the BIOS loads it at 0000:7C00h; it prints a line through the
; BIOS teletype service and halts. The output is padded to 512 bytes; the last two are the
; boot signature 55h AAh.
;   zeltocon boot.asm             (writes boot.bin)
.BOOT
ORG 7C00h

        JMP BEGIN
MSG     DB 'Booted by a ZeltoCon boot sector.', 13, 10, 0

BEGIN:
        CLI
        XOR AX, AX
        MOV DS, AX
        MOV SS, AX
        MOV SP, 7C00h
        STI
        CLD
        MOV SI, OFFSET MSG
NEXT:
        LODSB
        OR AL, AL
        JZ DONE
        MOV AH, 0Eh             ; teletype output of AL, page 0
        MOV BX, 0007h
        INT 10h
        JMP BYTE NEXT           ; BYTE before a label: the short jump
DONE:
        HLT
        JMP BYTE DONE

FILLTO 510
        DW 0AA55h
