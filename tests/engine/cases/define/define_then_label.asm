.DEFINE X
X:
; error: Identifier already exists [X]!
