; squares_engine.asm - squares_nasm.asm ported to the engine (init.zds and end.zds): prints
; the numbers 1 to LIMIT beside their squares, then the sum of the squares. README.md in this
; folder lists the changed lines and why.
        .8086
        org 100h

LIMIT   equ 12                  ; the last number
WIDTH   equ 6                   ; the columns of a number

        jmp start               ; the data first: an equate must precede its use
heading db '     N   N*N', 13, 10, '$'
crlf    db 13, 10, '$'
sum_text db 'Sum of the squares:'
sum_len equ $ - OFFSET sum_text + 100h  ; "$" has no origin, a data name has

start:
        mov dx, OFFSET heading  ; DS:DX = the heading; DOS function 9 prints up to "$"
        mov ah, 9
        int 21h
        xor bp, bp              ; BP = the sum of the squares
        mov cx, 1               ; CX = the number
start.row:
        mov ax, cx
        call print_num
        mov ax, cx
        mul ax                  ; AX = the square
        add bp, ax
        call print_num
        mov dx, OFFSET crlf
        mov ah, 9
        int 21h
        inc cx
        cmp cx, LIMIT
        jbe start.row

        mov ah, 40h             ; the caption through the handle of standard output
        mov bx, 1
        mov cx, sum_len
        mov dx, OFFSET sum_text
        int 21h
        mov ax, bp
        call print_num
        mov dx, OFFSET crlf
        mov ah, 9
        int 21h
        mov ax, 4C00h
        int 21h

; print_num: prints AX in decimal, right-aligned in WIDTH columns; keeps CX
print_num:
        push cx
        mov bx, 10
        xor cx, cx              ; CX = the digits on the stack, lowest first
print_num.divide:
        xor dx, dx
        div bx
        add dl, '0'
        push dx
        inc cx
        test ax, ax
        jnz print_num.divide
        mov bx, WIDTH
        sub bx, cx              ; BX = the blanks in front
print_num.pad:
        mov dl, ' '
        mov ah, 2
        int 21h
        dec bx
        jnz print_num.pad
print_num.digit:
        pop dx
        mov ah, 2
        int 21h
        loop print_num.digit
        pop cx
        ret
