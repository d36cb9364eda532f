; error 2: Object name expected!
OBJECT
