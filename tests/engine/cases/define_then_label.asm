; error 3: Identifier already exists [X]!
.DEFINE X
X:
