; Lookup ignores case; a word keeps its own spelling.
Abc: 1
print abc
probe 'ABC
; A set-word of an unknown name inside a function body makes a global word.
f: func [] [fresh-global: 5]
f
print fresh-global
; set of a block sets pairwise, as many as the shorter side.
set [a b c] [10 20]
print [a b value? 'c]
; value? of an unset word is false, though the word still exists.
x: 1
unset 'x
print [value? 'x value? 'print value? 42]
print get 'nothing-here
; get and value? of non-words
print [get 42 value? "x"]
; in gives a word bound to the object, whether or not it holds the name.
o: make object! [p: 1]
w: in o 'p
print get w
missing: in o 'lives-globally
lives-globally: "global"
print get missing
; Binding a block to a word of an object makes its set-words add fields there.
b: [q: 7]
bind b w
do b
print o/q
; bind to an unbound word changes nothing.
y: "global y"
c: [y]
bind c 'y
print do c
; set on a bound word searches the chain and finds the global.
set missing "changed"
print lives-globally
print [type? in 1 'p type? in o 1]
