; Nothing is substituted inside quotes.
; echo: A1
MACRO SAY A
ECHO "A" + A
ENDM
SAY "1"
