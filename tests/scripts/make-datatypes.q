QUIRB [title: "make with a datatype and a spec"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

; numbers take only a spec of their own type
probe make integer! 1.5
probe make integer! 7
probe make integer! "12"
probe make decimal! 2
probe make decimal! 2.5
; tuples and pairs convert as to does
probe make tuple! "1.2"
probe make tuple! [1 2 3 4]
probe make pair! "3x4"
probe make pair! [1.5 2.5]

; string: a number is only a size, anything else its formed text in a new string
probe make string! 100
probe make string! 12.5
probe make string! [a "b" 1]
s: "abc"  t: make string! next s  append t "!"  probe s  probe t
; binary: the bytes of a string, the same binary, else empty
probe make binary! "abc"
probe make binary! next "abc"
bin: #{01}  probe same? bin make binary! bin
probe make binary! 10
probe make binary! %abc
; block: a number gives an empty block, a block itself, anything else a block around it
probe make block! 10
b: [1]  probe same? b make block! b
probe make block! "a b"
probe make block! first [(1)]
probe make block! none
; words and files
probe make word! "abc"
probe make set-word! 'x
probe make refinement! "r"
probe make lit-word! 12
probe make get-word! next "xg"
probe make file! "a.txt"
probe make file! 12
f: %x  g: make file! f  append g "y"  probe f  probe g

; time: hours, minutes, seconds, and further seconds (fractions allowed)
probe make time! [1 30 15]
probe make time! [1 30]
probe make time! [1.6 #"^A" 2]
probe make time! ["x" 90 0]
probe make time! next [9 1 2 3]
probe make time! first [(0 1 2)]
probe make time! [1 0 0 0.25]
probe make time! [0 0 10 2]
probe make time! 1:2:3
probe make time! 5
; date: the date-from-block rule
probe make date! [1 1 2020]
probe make date! [2020 12 24 18:30 1:00]
probe make date! 1-Jan-2000
probe make date! "1-Jan-2000"
probe make date! 5
err [make date! [1 13 2020]]
err [make date! [1 1 2020 6]]
; bitset: the characters of a string below 128, or charset of a block
probe find "xyz" make bitset! "z"
probe find "a" make bitset! next "ab"
probe find "ab5" make bitset! [#"0" - #"9"]
probe find "abc" make bitset! 5

; datatypes without a constructor give back the datatype
foreach [type spec] reduce [
    char! 65  none! 1  logic! 1  money! 5  paren! [1]  path! [a b]
    url! "x"  issue! "x"  tag! "x"  datatype! 1  error! 5  unset! 0
] [probe make type spec]

; objects, functions and images have their own makers
o: make object! [a: 1]  p: make o [b: 2]  print [p/a p/b]
sq: make function! [x] [x * x]  probe sq 5
probe type? make image! 2x1
