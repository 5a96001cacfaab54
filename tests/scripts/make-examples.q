QUIRB [title: "make with an example value: a new empty series of its type"]

foreach [example spec] reduce [
    "abc" 10  #{0102} 5  [1 2] 3  first [(1)] 2  next "abc" 4  "abc" none  [a] -5  [a] 0
] [
    made: make example spec
    print [mold type? made  mold made  length? made  same? example made]
]

; the new series is independent of the example, and grows past the reserved size
s: "abc"  t: make s 2  append t "xyz"  probe s  probe t
b: [1]  c: make b 1  loop 100 [append c 0]  probe length? c  probe b
big: make "" 1000
loop 1000 [append big "a"]
probe length? big
probe make #{} 100000000

; examples that are not strings, binaries, blocks or parens come back unchanged
probe make %file 3
probe make 5 6
probe make 1.2.3 [4]
probe make 'w "x"
probe make <t> 1
