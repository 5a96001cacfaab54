QUIRB [title: "Closures, function bodies of their own, natives named by their set-word"]

; A closure's arguments and locals are fresh for each call and live on in what the call makes.
mk: closure [n] [does [n]]
a: mk 1 b: mk 2
print [a b]
counter: closure [/local count] [count: 0 does [count: count + 1]]
c1: counter c2: counter
c1 c1
print [c1 c2]
adder: closure [x] [func [y] [x + y]]
add5: adder 5 add7: adder 7
print [add5 1 add7 1 add5 10]
; a closure calls itself and sees its own argument again afterwards
fact: closure [n] [either n < 2 [1] [n * fact n - 1]]
print fact 10
; refinements, locals and return work as in any function
cl: closure [x /twice /local y] [y: x if twice [y: y * 2] return y + 0]
print [cl 3 cl/twice 3]
; a plain function keeps one frame: what it makes sees the frame after the call ends
mkf: func [n] [does [n]]
f1: mkf 1
print mold f1
print [closure? :mk function? :mk]

; Functions made again from one literal body keep their own bindings: methods of objects made
; per call read their own object and argument.
mkobj: func [v] [make object! [a: v m: func [x] [x + a]]]
o1: mkobj 1 o2: mkobj 2
print [o1/m 10 o2/m 10 o1/m 100]
fs: copy []
repeat i 3 [append fs func [x] compose [x * (i)]]
foreach f fs [prin [f 10 ""]]
print ""
; the body of a function is its own: changing the block it was made from later changes nothing
body: [x + 1]
inc: func [x] body
append body [+ 100]
print inc 1

; A native made from a spec with no native of that name names itself in its error.
nn: native [x]
e: disarm try [nn 1]
print [e/id e/arg2]
