; Definition bodies do not act.
; echo: ran
MACRO M
.IF
INCLUDE "none"
MACRO N
TERMINATE
ENDM
ECHO "ran"
