; An alias of ENDM ends a definition as the word does; a tilde in a second word is refused.
ALIAS FIN ENDM
MACRO M
N FIN
; error: [N] does not match macro name!
M FIN
X ~~
; error: Illegal use of [ ~ ]!
