; error 2: Need parameter name after [ , ]!
MACRO M A,
