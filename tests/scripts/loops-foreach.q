QUIRB [title: "foreach, forall, forskip, remove-each"]
; foreach: several words take consecutive values; past the tail they get none.
foreach [a b] [1 2 3] [probe reduce [a b]]
foreach c "ab" [probe c]
probe foreach x [1 2 3] [x * 10]
foreach x next [1 2 3] [prin x]
foreach c next "abc" [prin c]
b: [1 2]
foreach x b [if x = 1 [append b 3] prin x]
print ""
probe foreach x [] [print "never"]
; A binary hands out its bytes as integers, as many per round as there are words.
probe foreach x #{0102FF} [x * 2]
foreach [a b] #{010203} [probe reduce [a b]]
foreach x next #{0102} [probe x]
probe foreach x %file.txt [print "never"]
probe foreach [] [1 2] [print "never"]
; The words keep their last value; a local of the same name hides a global.
foreach item [1 2] []
probe item
x: 'global
f: func [/local x] [foreach x [1 2] [] x]
probe f
probe x
; A get-word names the word, or the block of words, to use.
w: 'k
foreach :w [7] []
probe k
wb: [m n]
foreach :wb [1 2] []
probe reduce [m n]
; Every word of a long word block is used.
foreach [w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w20 w21 w22 w23 w24 w25
    w26 w27 w28 w29 w30 w31 w32 w33] [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
    26 27 28 29 30 31 32 33 34] [probe reduce [w1 w32 w33]]

; forall and forskip move the variable and put it back afterwards.
s: [1 2 3]
forall s [probe s]
probe s
forall s [if s/1 = 2 [break]]
probe s
forskip s 2 [probe s]
forskip s 0 [prin s/1]
forskip s "x" [prin s/1]
print ""
t: "abc"
forall t [prin t/1]
print ""
p: next [1 2 3]
forall p [prin p/1]
print ""
probe p
probe forall no-such-word [print "never"]
n: 5
probe forall n [print "never"]
probe n
; A body that makes the variable a non-series ends the walk; the variable is still put back.
n: 0
forall s [n: n + 1 s: 5]
probe n
probe s
; A return puts the variable back; an error or a throw does not.
r: func [] [forall s [if s/1 = 2 [return s]]]
probe r
probe s
attempt [forall s [if s/1 = 2 [1 + none]]]
probe s
s: [1 2 3]
catch [forskip s 2 [if s/1 = 3 [throw 0]]]
probe s

; remove-each removes the values whose body is true and returns the data as given.
probe remove-each x [1 2 3 4] [any [x = 2 x = 4]]
b: [1 2 3 4]
probe remove-each x b [if x = 3 [break] true]
probe b
b: [1 2 3 4]
r: remove-each x next b [x = 3]
probe r
probe index? r
probe b
probe remove-each [k v] [a 1 b 2 c 3] [v = 2]
; A string loses the characters whose body is true, a binary the bytes (given as integers).
probe remove-each c "a1b22c" [find "0123456789" c]
s: "x1y2"
r: remove-each c next s [c = #"y"]
probe reduce [r s]
probe remove-each c "a1b2" [if c = #"b" [break] c > #"9"]
probe remove-each b #{00FF10FF} [b = 255]
probe remove-each c "" [true]
