; Macros and objects are refused inside procedures and sections.
SEGMENT "c" C
PROC P
MACRO M
; error: Can not create macros inside procedures!
OBJECT O I ()
; error: Can not create objects inside procedures!
ENDP
SECTION S
M MACRO
; error: Can not create macros inside sections!
X OBJECT I ()
; error: Can not create objects inside sections!
ENDS
.IFSEGMENT C
ECHO "segment"
.ENDIF
; echo: segment
