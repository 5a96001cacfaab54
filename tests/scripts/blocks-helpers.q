QUIRB [title: "reduce, compose, collect, keep, apply, use"]
; reduce evaluates every expression from the block's position into a new block.
probe reduce [1 + 2 "a"]
probe reduce next [1 2 + 3]
probe reduce 5
probe reduce []
probe reduce [x: 10 x * 2]
probe reduce/only [1 + 1] [a]

; compose evaluates the parens; a block result is spliced unless /only.
probe compose [a (1 + 1) b]
probe compose [(reduce [1 2])]
probe compose/only [(reduce [1 2])]
probe compose [[(1 + 1)]]
probe compose/deep [[(1 + 1)]]
probe compose/deep [a [b (reduce [1 2])] ([c])]
probe compose/deep/only [[([x])]]
probe compose [(none) x]
probe compose next [(1) (2)]
probe compose 5
b: [[(1)] (2)]
c: compose b
probe same? b/1 c/1
probe b
; A block that holds itself composes into a block that holds itself.
cy: [(1 + 1) x]
append/only cy cy
cd: compose/deep cy
probe same? cd cd/3
print mold cd

; collect gathers what keep inserts.
probe collect [keep 1 keep [2 3]]
probe collect [keep/only [2 3]]
probe collect [1]
probe collect [repeat i 3 [keep i * i]]
probe collect [probe keep 5]
probe collect [keep 1 keep collect [keep 2 keep 3] keep 4]
probe collect [keep/only collect [keep 1]]
flat: func [blk] [collect [foreach x blk [either block? x [keep flat x] [keep x]]]]
probe flat [1 [2 [3]] 4]
out: [x]
probe collect/into [keep 1] out
probe out
probe collect/into [] out
text: ""
probe collect/into [keep "ab" keep 1] text
probe text
; keep outside a collect only returns its value; a break in a collect body ends the loop around it.
probe keep 9
probe loop 3 [collect [keep 1 break]]

; apply passes the block's values unevaluated, in slot order.
probe apply :add [1 2]
f: func [a b] [reduce [a b]]
probe apply :f [1 + 2]
probe apply :f [x]
probe apply :f [1 2 3]
g: func [a /r b] [reduce [a r b]]
probe apply :g [1 true 2]
probe apply :g [1]
h: func [] [return 5 6]
probe apply :h []
probe apply 5 []
probe apply :add 5

; use makes fresh words for its body.
x: 7
use [x] [x: 1 probe x]
probe x
probe use [y] [y: 5 y * 2]
probe value? 'y
probe use [a] [value? 'a]
use 'z [z: 3]
probe value? 'z
use [qq "doc" 5] [qq: 1]
probe value? 'qq
k: func [x] [use [x] [x]]
probe k 42
counter: use [n] [n: 0 does [n: n + 1]]
counter
counter
probe counter
attempt [use [w] [w: 1 1 + none]]
probe value? 'w
