SEGMENT "code" C
DB "abc
; error: Expected [ " ]!
