; error 2: Undefined segment [Can not write data]!
DB 1
