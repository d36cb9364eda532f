; Macros and objects are refused inside procedures and sections.
; error 9: Can not create macros inside procedures!
; error 10: Can not create objects inside procedures!
; error 13: Can not create macros inside sections!
; error 14: Can not create objects inside sections!
; echo: segment
SEGMENT "c" C
PROC P
MACRO M
OBJECT O I ()
ENDP
SECTION S
M MACRO
X OBJECT I ()
ENDS
.IFSEGMENT C
ECHO "segment"
.ENDIF
