; error 3: WORD out of range (-32768 to +65535)!
SEGMENT "code" C
DW 65536
