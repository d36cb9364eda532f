SEGMENT "code" C
DB ''
; bytes:
