QUIRB [title: "Robustness: nesting a million deep in source text"]
; Text nested a million levels deep loads, and every walk over it ends with a result or, where
; the walk recurses deeper than the machine stack allows (a sanitizer build has a smaller stack),
; with a stack-overflow error; never a crash or a hang.

outcome: func [code /local r] [
    either error? set/any 'r try code [
        r: disarm r
        either r/id = 'stack-overflow ["stack-overflow"] [join "error " r/id]
    ] [:r]
]
; A walk that must give the value, unless it runs out of stack first.
check: func [label code expected /local r] [
    r: outcome code
    print [label either any [r = "stack-overflow" r = expected] ["ok"] [mold r]]
]
repeated: func [text count] [head insert/dup copy "" text count]
levels: 1000000
depth-of: func [b /local n] [n: 1 while [not empty? b] [b: first b n: n + 1] n]

; Blocks: [[[...]]]
text: join repeated "[" levels repeated "]" levels
x: load text
print ["blocks, depth" depth-of x]
check "blocks, mold" [length? mold x] 2 * levels
x: text: none
recycle  ; each million-deep structure takes a few hundred megabytes

; The other walks over blocks, a hundred thousand deep.
text: join repeated "[" 100000 repeated "]" 100000
x: load text
check "blocks, equal to a second load" [x = load text] true
check "blocks, form" [length? form x] 0
check "blocks, copy/deep" [length? copy/deep x] 1
check "blocks, compose/deep" [length? compose/deep x] 1
check "blocks, sort" [length? sort reduce [x load text]] 2
check "blocks, find" [index? find reduce [1 x] reduce [load text]] 2
check "blocks, as a function body" [f: func [] x f] x
x: text: none
recycle

; Blocks never closed, and closers with nothing open.
print ["unclosed blocks, depth" depth-of load repeated "[" levels]
print ["stray closers, length" length? load repeated "]" levels]
recycle

; Parens: ((...(1)...)) evaluates to 1.
check "parens, do" [do join repeated "(" levels join "1" repeated ")" levels] 1
recycle

; Objects: make object! [a: make object! [a: ... 1]]. Binding each spec walks everything nested
; in it, so the nesting is bounded and a million levels fail at once.
nested-objects: func [n] [join repeated "make object! [a: " n join "1" repeated "]" n]
print ["objects a million deep:" outcome [do nested-objects levels]]
o: do nested-objects 1000
n: 0 while [object? o] [o: o/a n: n + 1]
print ["objects 1000 deep, levels" n "innermost" o]
