QUIRB [title: "Q2_LOOP_LIMIT"]
; The limit is read with the atoi rule ("3rounds" is 3): every limited loop stops silently
; before a fourth body evaluation and gives its ordinary result.
n: 0
forever [n: n + 1]
probe n
n: 0
probe while [true] [n: n + 1]
c: 0
while [c: c + 1 true] []
probe c
n: 0
probe loop 10 [n: n + 1]
probe repeat i 10 [i]
repeat e [a b c d] [prin e]
print ""
n: 0
probe until [n: n + 1 false]
probe n
foreach x [1 2 3 4 5] [prin x]
print ""
foreach ch "abcdef" [prin ch]
print ""
s: [1 2 3 4 5]
forall s [prin s/1]
print ""
probe s
forskip s 1 [prin s/1]
print ""
probe s
for i 1 10 1 [prin i]
print ""
for i 10 1 -1 [prin i]
print ""
; Each loop counts its own rounds.
loop 2 [loop 5 [prin "x"] print ""]
; remove-each is not limited.
probe remove-each x [1 2 3 4 5] [true]
