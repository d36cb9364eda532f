; error 3: Expected [ " ]!
SEGMENT "code" C
DB "abc
