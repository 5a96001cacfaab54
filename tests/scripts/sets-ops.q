QUIRB [title: "unique, set operations, complement, minimum-of and maximum-of"]

; unique: equality as equal? sees it (strings keep their case)
probe unique [1 2 1 "A" "a"]
probe unique [1 1.0 a A #"x" #"X" [1 2] [1 2.0]]
probe unique next [1 1 2]
probe unique "aab"
probe unique []

; set operations: whole blocks, membership ignoring case
probe union [1 2] [2 3]
probe intersect [1 2 2] [2]
probe difference [1 2] [2 3]
probe exclude [1 2 2] [2]
probe union ["a" "B"] ["A" "b" "c"]
probe union next [1 2] [3]
probe intersect [1 2 3] [2.0]
probe difference [a b] [B c]
probe exclude [#"a" "x" <t>] [#"A" "X"]
probe intersect reduce [string! word!] ["x"]
probe intersect [1 "x"] reduce [string!]
probe exclude "abc" "b"
probe union [1] #{02}
probe union [] []

; the same answers for large inputs
big: head insert/dup copy [] [1 "a" "A" 2.0 #"x" #"X" a A 1.0 [1 2] [1 2.0]] 1000
probe unique big
probe union big big
probe length? intersect big [2]
e: exclude big [1 "A" a x]
probe length? e
probe copy/part e 5
probe difference big [3]
lo: copy [] repeat i 2000 [append lo i]
hi: copy [] repeat i 2000 [append hi i + 1000]
d: difference lo hi
probe reduce [length? d first d pick d 999 pick d 1000 last d]
probe length? intersect lo hi
probe length? union lo hi
dec: copy [] repeat i 100 [append dec i * 1.0]
probe length? intersect lo dec
probe length? unique append copy lo dec
words: copy [] foreach w [alpha Beta GAMMA] [append words w]
probe union words [ALPHA beta gamma delta]

; bitsets combine bit by bit
a: charset "abc"
b: charset "bcd"
probe find "xyzabcd" union a b
probe find "abcd" intersect a b
probe find "bcad" exclude a b
probe find/last "abcd" difference a b

; complement
probe complement 5
probe complement -1
probe complement true
probe complement "x"
probe find "abc" complement charset "ab"

; minimum-of and maximum-of scan the whole series
probe maximum-of [1 5 3 5]
probe minimum-of []
probe minimum-of next [1 5 0]
probe minimum-of [3 1 1]
probe maximum-of ["b" "a"]
probe maximum-of [a 1]
