QUIRB [Title: "struct! values: packed layout, initial values, field reads and writes, text form"]
; Packed layout: char, integer and decimal sit at offsets 0, 1 and 5 of 13 bytes, all zero at first.
spec: [a [char!] b [integer!] c [decimal!]]
print mold make struct! spec none
print mold make struct! spec #{41 01000000 0000000000000440}
; a binary of any other length leaves every field zero
print mold make struct! spec #{41 01000000 00000000000004}
print mold make struct! spec #{41 01000000 0000000000000440 00}
; The example text form; form gives the same text.
s: make struct! [a [integer!] b [decimal!]] [1 2.5]
print mold s
print form s
print type? s
; An empty or unknown type is a 4-byte integer (the type name is kept as written); values that are
; not a word followed by a block are skipped; lit-words name fields too.
print mold make struct! ["doc" a [] 'b [foo] 5 x c [char] d [Int8] e ["integer!"]] #{01000000 02000000 43 44 05000000}
; A block shorter than the fields leaves the rest zero; its values are taken as written.
print mold make struct! [a [integer!] b [integer!] c [logic!]] [7]
print mold make struct! [a [integer!] b [integer!]] [x 3]
; Integer writes: low 32 bits, decimals truncated toward zero, chars by code, logic 0 or 1.
n: make struct! [v [integer!]] none
foreach x reduce [2.9 -2.9 4294967298 -1 #"A" true false "12" none] [n/v: x prin [n/v ""]]
print ""
; Char writes keep the low 8 bits of a char or integer; anything else is 0.
ch: make struct! [c [char!]] none
foreach x [300 #"z" 2.5] [ch/c: x prin [mold ch/c ""]]
print ""
; Logic by truth, decimal from decimals and integers, pair by its parts.
m: make struct! [f [logic!] d [decimal!] p [pair!]] none
m/f: 0 m/d: 3 m/p: 3x-4
print [m/f m/d m/p]
m/f: none m/d: "x" m/p: 5
print [m/f m/d m/p]
; Field names ignore case; unknown names raise no-field for reads and writes.
m/F: true m/D: 1.5
print [m/f m/d]
e: disarm try [m/zzz]
print [e/id e/arg2]
e: disarm try [m/zzz: 1]
print [e/id e/arg2]
; String fields keep their own copy: equal when read, separate from the source and the reader.
t: make struct! [name [string!] n [integer!]] none
print mold t/name
src: "abc"
t/name: src
append src "def"
r: t/name
append r "!"
print [mold t/name mold r mold src]
foreach x reduce [next "xyz" 42 [a b] %f.txt none] [t/name: x prin [mold t/name ""]]
print ""
; A field of type struct! without a spec refers to another struct; other values leave it as it is.
p: make struct! [x [integer!] y [integer!]] [1 2]
o: make struct! [tag [integer!] inner [struct!]] none
print mold o/inner
o/inner: p
p/x: 10
q: o/inner
q/y: 7
o/inner: 5
print [o/inner/x o/inner/y p/y]
print mold o
; A struct that refers to itself is cut in its text form.
o/inner: o
print mold o
; An inline struct spec is embedded whole and read as an integer (its first four bytes).
print mold make struct! [a [struct! [x [integer!] y [integer!]]] b [char!]] #{05000000 06000000 41}
print mold make struct! [a [struct! [p [pair!] q [char!]]] b [integer!]] #{01000000 02000000 03 04000000}
; Errors: a spec that is not a block, and an inline spec that contains itself.
e: disarm try [make struct! 5]
print [e/id e/arg1]
sp: [a [struct! none]]
poke sp/2 2 sp
e: disarm try [make struct! sp none]
print [e/id e/arg1]
