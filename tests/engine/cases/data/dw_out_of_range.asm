SEGMENT "code" C
DW 65536
; error: WORD out of range (-32768 to +65535)!
