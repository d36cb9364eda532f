; Nothing is substituted inside quotes.
MACRO SAY A
ECHO "A" + A
ENDM
SAY "1"
; echo: A1
