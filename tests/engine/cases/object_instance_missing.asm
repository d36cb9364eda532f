; error 2: Object name parameter expected!
OBJECT O
