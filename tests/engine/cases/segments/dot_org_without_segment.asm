.ORG 5
; error: No segment defined, can not use [ORG]!
