; Macros, objects, loops, equates, strings and file objects together.
MACRO P A, B
.IFB {B}
ECHO "one: " + A
.ENDIF
ENDM
P 1, 2
P 3
N EQU 4
S EQUS "x", #65, N
.FOR K = 1 TO N
ECHO S + K
.NEXT
SEGMENT "code" CODE
DB 1, 2, "abc"
DW OFFSET LATER
LATER:
.FILE NEW F "f.bin"
DELETE ~N
