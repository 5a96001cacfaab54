QUIRB [title: "Counting and conditional loops, break and return"]
; loop and repeat
n: 0
probe loop 3 [n: n + 1]
probe loop 0 [print "never"]
probe loop -1 [print "never"]
n: 0
loop 2.9 [n: n + 1]
probe n
probe repeat i 3 [i]
probe i
probe repeat j 0 [print "never"]
sum: 0
repeat i 4 [sum: sum + i]
probe sum
; repeat over a series hands the word each element.
repeat e [a "b" 3] [probe e]
repeat c "hi" [probe c]

; while, until, forever
n: 0
probe while [n < 3] [n: n + 1]
probe while [false] [print "never"]
n: 0
probe while [n: n + 1 n < 3] [n * 10]
probe until [true]
n: 0
probe until [n: n + 1 if n = 3 [n * 100]]
n: 0
probe forever [n: n + 1 if n = 4 [break]]
probe n

; Loop variables are found through the context chain, or created in the current context.
x: 'global
f: func [/local x] [repeat x 2 [] x]
probe f
probe x
g: func [] [repeat fresh 2 [] fresh]
probe g
probe value? 'fresh
repeat top 2 []
probe top

; break ends only the innermost loop, which gives none.
repeat i 2 [probe repeat j 3 [if j = 2 [break] probe reduce [i j] j]]
s: [1 2]
probe reduce [
    loop 3 [break]
    repeat i 3 [if i = 2 [break] i]
    while [true] [break]
    until [break]
    forever [break]
    foreach x [1 2] [break]
    for i 1 3 1 [break]
    forall s [break]
    forskip s 1 [break]
]
; A break inside a called function ends the loop around the call.
b: func [] [break]
probe loop 3 [b print "never"]
; A break while a while condition is evaluated ends that while only.
probe loop 2 [while [break] [print "never"] "after"]

; return and exit leave every loop and the function around them.
r1: func [] [loop 5 [return 1] 0]
r2: func [] [repeat i 5 [if i = 2 [return i]] 0]
r3: func [] [while [true] [return 3] 0]
r4: func [] [until [return 4] 0]
r5: func [] [forever [return 5] 0]
r6: func [] [foreach x [a b] [return 6] 0]
r7: func [] [for i 1 10 1 [if i = 7 [return i]] 0]
r8: func [s] [forall s [return 8] 0]
r9: func [s] [forskip s 2 [return 9] 0]
r10: func [] [remove-each x [1 2] [return 10] 0]
r11: func [] [loop 2 [loop 2 [return 11]] 0]
r12: func [] [loop 2 [exit] 0]
probe reduce [r1 r2 r3 r4 r5 r6 r7 r8 [1] r9 [1] r10 r11 r12]
find-big: func [blk] [foreach x blk [if x > 2 [return x]] "none found"]
probe find-big [1 5 3]
probe find-big [1 2]

; throw and errors pass through loops; a later loop starts clean.
probe catch [loop 3 [throw 7]]
probe error? try [loop 3 [1 + none]]
probe loop 2 [1]
