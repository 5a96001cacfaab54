; Refinements given in a path, inline, in any order, and missing.
f: func [a /r b /s c] [print [a r b s c]]
f 1
f/r 1 2
f/s/r 1 3 2
f/r/s 1 2 3
f 1 /r 2
f 1 /s 3 /r 2
g: func [/ref x] [print [ref x]]
g /ref 5
g/ref 5
g/REF 6
; A refinement named twice inline ends the gathering at the second one.
print mold do [g /ref 1 /ref 2]
; Missing arguments at the end of a block are unset.
h: func [a b] [print [a b]]
do [h 1]
; Literal and unevaluated arguments.
lit: func ['w :u] [print [type? :w type? :u]]
lit word (1 + 2)
lit :print 'quoted
x: 42
getter: func ['w] [w]
print getter :x
; A function takes the name of the first set-word it is assigned through.
first-name: second-name: func [] [1]
print [first-name second-name]
; Locals start as none, and frames come back after inner calls return, even by an error.
loc: func [n /local t] [print [n t] t: n]
loc 1
loc 2
deep: func [n] [attempt [deep n + 1] n]
print deep 1
; does and a native made from a spec.
d: does [print "does ran"]
d
add2: native [value1 value2]
print mold :add2
print mold disarm try [add2 1 2]
; infix operators group strictly from the left.
print [2 * 3 + 1 1 + 2 * 3 10 - 2 - 3]
plus: :+
print [op? :plus 3 plus 4 op? :add]
