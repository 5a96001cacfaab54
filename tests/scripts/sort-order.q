QUIRB [title: "sort: orders, comparators, records, ranges"]

probe sort [3 1 2]
probe sort/reverse [3 1 2]
probe sort [2 1.5 1]
probe sort ["b" "A" "a"]
probe sort ["b" "a" "A"]
probe sort/case ["b" "a" "A"]
probe sort/reverse ["a" "B" "c"]
probe sort ["abc" "ab" "b"]
probe sort reduce [next "xb" "a"]
probe sort [%b.txt %A.txt %a.txt]
probe sort [#{0202} #{01} #{0201}]
probe sort [c a B]
probe sort [1.2.3 1.2.0.1 0.9.9]
probe sort [10:00 9:30 9:00:01]
probe sort [2-Jan-2020 1-Jan-2020 1-Jan-2019]
probe sort [#"b" #"B" #"a"]
probe sort/all [b 2 "x" 1 a]
probe sort "cba"
probe sort 5
probe sort first [(3 1 2)]
r: sort next [3 2 1]
probe reduce [r head r]

; comparators: true puts a after b, false before; numbers by sign; others tie
probe sort/compare [1 3 2] func [a b] [a > b]
probe sort/compare [1 3 2] func [a b] [a < b]
probe sort/compare [3 1 2] func [a b] [a - b]
probe sort/compare [3 1 2] func [a b] [b - a * 1.5]
probe sort/compare [3 1 2] func [a b] [false]
probe sort/compare [3 1 2] func [a b] ["tie"]
probe sort/compare [3 1 2] func [a b] [none]
probe sort/compare [1 3 2] :greater?
probe sort/reverse/compare [1 3 2] func [a b] [a > b]
probe sort/compare [3 1 2] 2
probe sort/compare [3 1 2] [x]
; equal keys keep their order, also reversed
probe sort/compare [[1 a] [0 b] [1 c] [0 d]] func [x y] [(first x) - (first y)]
probe sort/reverse/compare [[1 a] [0 b] [1 c] [0 d]] func [x y] [(first x) - (first y)]
probe sort/case [[1 x] [1 y]]

; /part: a count or a position
probe sort/part [4 3 2 1] 2
probe head sort/part next [4 3 2 1] 2
probe sort/part [3 2 1] 0
probe sort/part [3 2 1] 10
b: [5 4 3 2 1]
probe sort/part b at b 3

; /skip: whole records, keyed by their first value or an offset
probe sort/skip [b 2 a 1] 2
probe sort/skip [c 3 a 1 b 2 z] 2
probe sort/skip/compare [x 3 y 1 z 2] 2 2
probe sort/skip/compare [x 3 y 1 z 2] 2 0
probe sort/skip/compare [x 3 y 1 z 2] 2 9
probe sort/skip/compare [b 1 a 2] 2 func [a b] [a > b]
probe sort/skip/reverse [a 1 b 2] 2
probe sort/skip [b a] 3
probe sort/skip [b a] 1
probe sort/skip/part [c 3 b 2 a 1] 2 4

; a comparator that fails leaves the block as it was; one that empties it is harmless
b: [3 1 2]
probe error? try [sort/compare b func [x y] [undefined-word]]
probe b
b: [3 1 2]
probe sort/compare b func [x y] [clear b x > y]
probe catch [sort/compare [2 1] func [a b] [throw 'out]]
; equal keys keep their order without a comparator too
probe sort ["b" "A" "a" "B" "ab" "a"]
probe sort/reverse ["b" "A" "a" "B" "ab" "a"]
probe sort/skip [2 "x" 1 "y" 2 "a"] 2
probe sort/reverse/skip [1 "a" 2 "b" 1 "c"] 2

; blocks and parens order element by element, a block that begins another first
probe sort [[2 1] [1 2] [1] [1 1 1] []]
probe sort/reverse [[1] [2] [1 1]]
probe sort [[b "x"] [a "y"] [a "X"]]
probe sort/case [["b"] ["B"] ["a"]]
probe sort [[[2]] [[1 2]] [[1]]]
probe sort [(2 b) (2 a) (1 z)]
probe sort/skip [[2] x [1] y] 2
probe sort reduce [next [9 3] [2 5]]
probe sort [[1 "b"] [1 2] [0 "c"]]
