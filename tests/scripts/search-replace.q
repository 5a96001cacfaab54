QUIRB [title: "select and replace"]

; select: the element after a match
probe select [a 1 b 2] 'b
probe select "abc" "b"
probe select [a 1] 'z
probe select [a 1] 1
probe select #{0102} 1
probe select %abc "a"
probe select [a b c] [a b]
probe select/case ["A" 1 "a" 2] "a"
probe select ["A" 1 "a" 2] "a"
probe select/any "abcdef" "b*d"
probe select/part [a 1 b 2] 'b 2
probe select 5 5
o: make object! [x: 10]
probe select o 'X
probe select o 'y
probe select o "x"

; replace: first or every match, search values formed for text targets
probe replace "a-b-c" "-" "+"
probe replace/all "a-b-c" "-" "+"
probe replace/all [1 2 1] 1 [x y]
probe replace/all "aXbxc" "x" ""
probe replace/all/case "aXbxc" "x" "-"
probe replace "a1b" 1 "one"
probe replace/all "x1y2" "1" 'one
probe replace/all "aaa" "a" "aa"
probe replace/all "a b c" charset " " "_"
probe replace/all [a b c a b] [a b] 'z
probe replace [a b] 'b []
probe replace [a (b) c] first [(b)] 'x
probe replace/all "<b>x<b>" <b> "*"
probe replace/all #{01020102} #{0102} #{FF}
probe replace 5 5 6
; an empty search value is replaced once: there is nothing to step over
probe replace/all "abc" "" "x"
probe replace/all [a b] [] 'x

; the result: the target, or with /tail the position after the last change
s: "a-b-c"
probe same? s replace s "-" "+"
probe replace/tail "a-b-c" "-" "+"
probe replace/tail "abc" "z" "+"
probe replace/all/tail "a-b-c" "-" "+"

; a function as replacement gets the found position
n: 0
probe replace/all "a.b.c" "." func [pos] [n: n + 1 n]
probe replace/all "abcb" charset "b" func [p] [uppercase copy/part p 1]
probe replace/all [1 x 2] integer! func [p] ['n]
probe replace/all "ab" "b" does ["!"]
probe error? try [replace "abc" "b" func [p] [undefined-word]]
