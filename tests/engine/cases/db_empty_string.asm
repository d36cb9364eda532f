; bytes:
SEGMENT "code" C
DB ''
