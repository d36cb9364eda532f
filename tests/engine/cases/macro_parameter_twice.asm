; error 2: Parameter is already added [A]!
MACRO M A, B, a
