QUIRB [title: "parse: errors, non-local exits and runaway rules"]

; Each case prints its code and the id of the error it raises.
raises: func [title block /local r] [
    print ["--" title]
    foreach c block [
        r: try c
        either error? :r [
            r: disarm r
            print [mold/only c "=>" r/id]
        ] [print [mold/only c "=> no error:" mold :r]]
    ]
]

raises "set on text" [
    [parse "ab" [set x skip]]
    [parse #{6162} [set x skip]]
    [parse "ab" ["x" | set x skip]]
]
e: disarm try [parse "ab" [set x skip]]
print ["argument:" e/arg1]

raises "errors in parens propagate" [
    [parse "ab" ["a" (undefined-word-here)]]
    [parse [1 [2]] [integer! into [integer! (undefined-word-here)]]]
]
s: "abc"
try [parse s [(remove s) (undefined-word-here)]]
print ["input as the parens left it:" mold s]

raises "rules that recurse without consuming input" [
    [parse "aaa" r: [r "a" | "a"]]
    [x1: [x2] x2: [opt "a" x1] parse "a" x1]
    [parse [] r: [any r]]
    [parse "a" r: [to r]]
]
print ["parse still works:" parse "a" ["a"]]

; Deep nesting that does consume input is fine.
s: head insert/dup copy "" "[" 5000
insert/dup tail s "]" 5000
nest: ["[" any nest "]"]
print ["5000 nested brackets:" parse s nest]
b: copy []
loop 3000 [b: reduce [b]]
rb: [any [into rb]]
print ["3000 nested blocks:" parse b rb]

print "-- break, return and throw from parens"
n: 0
loop 3 [n: n + 1 parse "abc" ["a" (break) (print "not reached")]]
print ["loop rounds:" n]
f: func [] [parse "abc" ["a" (return "early") (print "not reached")] "late"]
print f
print catch [parse "a" [(throw "thrown") (print "not reached")]]
print ["nested parse:" parse "ab" ["a" (inner: parse "xy" ["x" "y"]) "b"] inner]
