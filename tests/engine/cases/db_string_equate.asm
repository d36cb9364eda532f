; bytes: 68 69 21
SEGMENT "code" C
S EQUS "hi"
DB S + "!"
