; The location counter read after plain numbers of the same line counts their bytes.
SEGMENT "code" C
DB 1, 0, $, 2, $ + 1, -1, $
; bytes: 01 00 02 02 05 FF 06
