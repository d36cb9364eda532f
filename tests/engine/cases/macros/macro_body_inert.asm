; Definition bodies do not act.
MACRO M
.IF
INCLUDE "none"
MACRO N
TERMINATE
ENDM
ECHO "ran"
; echo: ran
