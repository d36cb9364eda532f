; error 2: Macro name expected!
MACRO
