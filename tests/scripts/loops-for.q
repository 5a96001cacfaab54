QUIRB [title: "for"]
; Scalar mode: the word is local to the body, so a global of that name is left alone.
i: 'global
for i 1 3 1 [probe i]
probe i
for i 3 1 -1 [probe i]
probe for i 1 3 1 [i * 10]
probe for i 5 1 1 [print "never"]
probe for i 1 5 -1 [print "never"]
for i 1 2 0.5 [probe i]
for i 1.0 0.0 -0.5 [probe i]
; Chars, money, times and dates step by add.
for c #"a" #"c" 1 [prin c]
print ""
for m $1 $2 $0.50 [probe m]
for t 10:00 10:02 0:01 [probe t]
for d 30-Dec-2000 1-Jan-2001 1 [probe d]
; A zero bump goes round until something else ends the loop.
n: 0
for i 1 1 0 [n: n + 1 if n = 3 [break]]
probe n
; A value that stops moving (here an integer wrapping around) ends the loop.
for i 9223372036854775806 9223372036854775807 1 [probe i]
; start and end must have the same datatype.
e: disarm try [for i 1 3.0 1 []]
probe reduce [e/id e/arg1 e/arg2 e/arg3]

; Nested loops, the same word nested, and recursion each get their own word.
for i 1 2 1 [for j 1 2 1 [probe reduce [i j]]]
for i 1 2 1 [for i 5 6 1 [] probe i]
tree: func [n] [for i 1 n 1 [if n > 1 [tree n - 1] prin i]]
tree 2
print ""
; The body keeps its other bindings, and the body block itself is not rebound.
k: 100
add-k: func [k] [for i 1 2 1 [prin i + k prin " "] print ""]
add-k 10
body: [probe i]
for i 7 7 1 body
probe do body
; A body that holds itself is copied once.
cyc: [prin i]
append/only cyc cyc
for i 1 2 1 cyc
print ""

; Series mode: positions of one series, moved as skip moves them.
s: "ab"
for p tail s s -1 [probe p]
for p s tail s 1 [probe p]
for p s tail s 2 [probe p]
for p s at s 2 1 [probe p]
probe for p s s -1 [p]
e: disarm try [for p "ab" "ab" 1 []]
probe e/id
