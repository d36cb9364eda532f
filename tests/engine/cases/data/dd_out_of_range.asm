SEGMENT "code" C
DD 100000000h
; error: DWORD out of range (-2147483648 to +4294967295)!
