QUIRB [title: "sorting 100 000 values with comparators that contradict themselves or fail"]

base: head insert/dup copy [] [5 3 9 1 7 2 8 4 6 0] 10000
sorted: sort copy base
probe length? sorted
probe copy/part sorted 3
probe copy/part skip sorted 99997 3

; answers that flip on every call: some order comes out, with every value kept
flip: false
liar: copy base
sort/compare liar func [a b] [flip: not flip]
probe length? liar
probe equal? sorted sort liar

; "a goes after b" for every pair, both ways round
always: copy base
sort/compare always func [a b] [true]
probe equal? sorted sort always

; records with a lying comparator keep their values together
records: head insert/dup copy [] [b 2 a 1 c 3] 1000
pairs: copy records
sort/skip/compare pairs 2 func [a b] [flip: not flip]
probe length? pairs
probe equal? sort/skip pairs 2 sort/skip copy records 2

; an error half way leaves the block untouched
n: 0
failing: copy base
probe error? try [sort/compare failing func [a b] [n: n + 1 either n > 5000 [undefined-word] [a < b]]]
probe equal? failing base
