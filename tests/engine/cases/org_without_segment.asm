; error 2: No segment defined, can not use [ORG]!
ORG 5
