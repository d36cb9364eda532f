; error 2: [ ) ] expected!
OBJECT O I (A
