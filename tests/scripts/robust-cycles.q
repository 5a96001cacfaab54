QUIRB [title: "Robustness: blocks and objects that contain themselves"]
; Every walk over a self-containing value ends: molding cuts the cycle with [...], (...) or
; make object! [...] at the inner place, equality compares the structures as they unfold (two
; blocks that hold themselves at the same place are equal), and copy/deep gives an equal copy.

a: [1 2] append/only a a
b: [1 2] append/only b b
c: [1 3] append/only c c
p: to-paren [1] append/only p p
o: make object! [x: 1 y: none] o/y: o
m: make object! [items: none]
l: reduce [m 'end]
m/items: l

print "-- mold and form"
print mold a
print form a
print mold p
print mold o
print mold l
print mold reduce [a p]

print "-- equality"
print [a = b  equal? a b  strict-equal? a b  same? a b]
print [a = c  a <> c  b = c]
print [a = copy/deep a  a = reduce [1 2 b]  a = [1 2 [1 2]]]
; Both sides unfold to [1 2 [1 2 [1 2 ...]]], however they are linked.
x: [1 2] y: [1 2 [1 2]] append/only x x append/only third y y
print [x = y  x = a]
many: [1] loop 8 [append/only many many]
other: [1] loop 8 [append/only other other]
print [many = other  many = copy/deep many]
print length? unique reduce [a b c a]

print "-- copy/deep"
d: copy/deep a
print [d = a  same? d a  length? d]
d: copy/deep l
print [same? d l  length? d  same? first d m]

print "-- sorting and composing"
; Blocks order element by element: [1 2 ...] before [1 3 ...]; a and b tie where they come
; round to themselves, and keep their order.
s: sort reduce [c a b p]
print [length? s  same? first s a  same? third s c  (length? compose/deep a)]
print "done"
