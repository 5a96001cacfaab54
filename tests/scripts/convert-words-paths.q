QUIRB [title: "to for words, paths, datatypes, objects, bitsets and the types that stay as they are"]
show: func [v] [print [mold :v mold type? :v]]

; words: a string gives its text from the position, other values their formed text
show to word! "abc"
show to word! next "xabc"
show to word! "two words"
show to word! first [a:]
show to word! 12
show to word! <t>
show to set-word! "abc"
show to set-word! 'x
show to set-word! next "ab"
show to get-word! "g"
show to lit-word! "x"
show to-lit-word first [/r]
show to refinement! "x"
show to refinement! 5
show to-get-word 1.5
; a converted word keeps its binding
o: make object! [v: "in o"]
v: "global"
print get to get-word! in o 'v
print get to word! "v"

; paths from text: empty segments skipped, digits alone are integers
s: "a/b/10"
p: to path! s
show p
probe s
; evaluated, the path picks the tenth value: 10 is an integer there, not a word
a: [b [1 2 3 4 5 6 7 8 9 "tenth"]]
probe do reduce [p]
show to path! "//a//1x/"
show to path! "-5/x"
show to set-path! [a b]
show to get-path! next [a b c]
show to lit-path! 'x
show to path! first [(a b)]
print [mold type? to path! 5  mold mold to path! 5]

; datatypes: a word holding a datatype, else a datatype name in any case
mytype: decimal!
probe to datatype! 'integer!
probe to datatype! "INTEGER!"
probe to datatype! "nonsense"
probe to datatype! 'mytype
probe to datatype! "hash!"
probe to datatype! "Vector!"
probe to datatype! "set-path!"
probe to datatype! 'string
probe to-datatype integer!

; objects from blocks; anything else an empty object
ob: to object! [a: 1 b: a + 1]
print [ob/a ob/b]
probe words-of to object! 5
probe words-of to-object first [(a: 1)]

; bitsets: as charset, a bitset stays
probe find "xyzb" to bitset! "ab"
probe find "zzc" to bitset! [#"a" - #"c"]
probe find "abc" to-bitset 5
bs: charset "a"
probe same? bs to bitset! bs

; datatypes without a conversion give the value unchanged
show to none! 5
show to unset! "x"
show to function! 1
show to error! "x"
show to image! 5
show to 5 "x"
img: make image! 2x2
probe same? img to image! img
