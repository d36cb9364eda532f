; squares_nasm.asm - a DOS COM program for NASM: prints the numbers 1 to LIMIT beside their
; squares, then the sum of the squares. The original of the two ports beside it.
;   nasm -f bin -o squares.com squares_nasm.asm
        cpu 8086
        org 100h

LIMIT   equ 12                  ; the last number
WIDTH   equ 6                   ; the columns of a number

section .text
start:  mov dx, heading         ; DS:DX = the heading; DOS function 9 prints up to "$"
        mov ah, 9
        int 21h
        xor bp, bp              ; BP = the sum of the squares
        mov cx, 1               ; CX = the number
.row:   mov ax, cx
        call print_num
        mov ax, cx
        mul ax                  ; AX = the square
        add bp, ax
        call print_num
        mov dx, crlf
        mov ah, 9
        int 21h
        inc cx
        cmp cx, LIMIT
        jbe .row

        mov ah, 40h             ; the caption through the handle of standard output
        mov bx, 1
        mov cx, sum_len
        mov dx, sum_text
        int 21h
        mov ax, bp
        call print_num
        mov dx, crlf
        mov ah, 9
        int 21h
        mov ax, 4C00h
        int 21h

; print_num: prints AX in decimal, right-aligned in WIDTH columns; keeps CX
print_num:
        push cx
        mov bx, 10
        xor cx, cx              ; CX = the digits on the stack, lowest first
.divide: xor dx, dx
        div bx
        add dl, '0'
        push dx
        inc cx
        test ax, ax
        jnz .divide
        mov bx, WIDTH
        sub bx, cx              ; BX = the blanks in front
.pad:   mov dl, ' '
        mov ah, 2
        int 21h
        dec bx
        jnz .pad
.digit: pop dx
        mov ah, 2
        int 21h
        loop .digit
        pop cx
        ret

section .data
heading db '     N   N*N', 13, 10, '$'
crlf    db 13, 10, '$'
sum_text db 'Sum of the squares:'
sum_len equ $ - sum_text
