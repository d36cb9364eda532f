; Macros, counters, conditions, includes and equates together.
COUNTER 0 = 3
PUTC MACRO c
  mov dl, c
  mov ah, 2
  int 21h
ENDM
MSG EQU 'Hi'
IF 1
  PUTC 'A'
ENDIF
start:
  loop start
  DB MSG, 13, 10, '$'
  DW start
include 'missing.inc'
DELETE MSG
