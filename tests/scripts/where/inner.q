QUIRB []
print "inner"
values: [1 2 3]
; a comment line, then a string over two lines
note: {first
second}
total: 0
foreach v values [
    total: total + v
]
print total
zero: 0
total: total / zero
print "not reached"
