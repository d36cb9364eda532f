; An alias of ENDM ends a definition as the word does; a tilde in a second word is refused.
; error 6: [N] does not match macro name!
; error 8: Illegal use of [ ~ ]!
ALIAS FIN ENDM
MACRO M
N FIN
M FIN
X ~~
