QUIRB [title: "Code changed while it runs runs as written"]
; A block modified while it runs: what is appended is evaluated, what is changed ahead is seen.
b: [append b [print "appended ran"] print "first"]
do b
code: copy [x: 1 poke code 8 100 x: 2 print x]
do code
; A function redefined inside a loop that calls it: each round calls the function of that round.
f: func [] [1]
out: copy []
repeat i 3 [append out f f: func [] compose [(i + 1) * 10]]
probe out
; A word that held a function comes to hold a value, and back.
g: func [x] [x * 2]
r: copy []
loop 2 [append r g 5 g: 7 append r g g: func [x] [x * 3]]
probe r
; An operator word rebound: to another operator, to a function, back.
plus: :+
probe reduce [1 plus 2]
plus: :-
probe reduce [1 plus 2]
saved: :+
+: :*
probe 2 + 5
+: :add       ; a native that is no operator: + is then a prefix call
probe + 2 5
+: :saved
probe 2 + 5
; bind of a running body: the body's words are bound to another context part way through.
ctx: context [v: "from the object"]
v: "global"
body: [print v bind body ctx print v]
do body
h: func [/local w] [w: "local" bind second :h context [w: "bound"] w]
probe reduce [h h]
; a loop body changed while the loop runs
n: 0 lb: [n: n + 1]
loop 3 [do lb if n = 2 [append lb [n: n + 10]]]
print n
