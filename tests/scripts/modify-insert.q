QUIRB [title: "insert, append and change: contents and result positions"]

; Each probe shows the result as returned (from its position), then the whole series.
show: func [r] [probe reduce [index? r head r]]

; insert into text: formed values, result just after the inserted text
show insert "abc" 12
show insert "" [1 "a" #"b"]
show insert tail "ab" [x [y z] "w"]
show insert next "ab" 3.5
show insert/dup "ab" "-" 3
show insert/dup "ab" "-" 0
show insert/dup "ab" "-" -2
show insert/only "" [a b]
show insert/part "xy" "abc" 1
show insert "ab" <b>
show insert "ab" %f

; insert into a block: values of a block, or the value itself with /only
show insert [a] [x y]
show insert/only [a] [x y]
show insert next [1 2 3] next [a b c]
show insert/dup [] 'x 3
show insert/dup [] 'x 0
show insert/dup [] [a b] 2
show insert/dup/only [] [a b] 2
show insert/dup [] 'x 4294967298
show insert/dup [] 'x "3"
show insert first [(p)] 'q
b: [1 2]
show insert b b
show insert tail b b

; insert into a binary: converted bytes, result at the old position
show insert #{0102} #{FF}
show insert next #{0102} "AB"
show insert #{} #"a"
show insert #{} 258
show insert #{} #abc
show insert #{} <a>
show insert #{} [1 2]
show insert/dup #{} #{01} 3
probe insert 5 6
probe insert none 'x

; append: at the tail, result at the head
probe append [1] [2 3]
probe append/only [1] [2 3]
probe append next "ab" 3.5
probe append #{01} "A"
probe append 5 6

; change on blocks: one value out unless /part, all of a block's values in
show change [a b c] [x y]
show change/part [a b c] [x y] 2
show change/only [a b c] [x y]
show change/dup [a b c d] 'x 2
show change/dup [a b] 'x 0
show change tail [a] 'z
show change/part [a b c] [] 2
b: [a b c d]
show change/part b 'x at b 3
b: [1 2 3]
show change b b

; change on text
show change "abc" "XY"
show change/part "abc" "XY" 3
show change "abc" [1 #"-" x]
show change "abc" []
show change/dup "abc" "X" 3
show change/part "abcdef" 'z next "12"
show change #{010203} #{FF}
probe change 5 6

; a series put into itself is read whole before it moves
s: "ab"
show insert tail s s
s: "abc"
show change s s
b: #{0102}
show insert b b
s: "ab"
append as-binary s s
probe s

; one series seen through several values
s: "hello"
t: next s
insert s "X"
probe t
u: s
append u "!"
probe s
b: [1 2 3]
c: reduce [b b]
append b 4
probe c
s: "abcdef"
t: skip s 4
clear next s
probe t
probe head insert t "Z"
