QUIRB [title: "making, cloning and reflecting objects"]

; start-up scripts may replace the reflectors with script functions: use the natives themselves
; (a native made by a set-word takes the native-table row of that name)
words-of: native [value]
values-of: native [value]
body-of: native [value]
spec-of: native [value]

; set-words chain; self is the first field, hidden from mold and the reflectors
o: make object! [a: b: 1]
probe o
probe same? o/self o
probe words-of o
probe values-of o
probe body-of o
probe spec-of o

; nested set-words bind to the object; functions read and write its fields
c: make object! [count: 0 code: [count] inc: does [count: count + 1]]
c/inc
c/inc
probe c/count
probe do c/code
probe value? 'count

; cloning: series copied deeply (keeping their index), files and objects shared, functions
; re-created so that they read and write the clone's fields
proto: make object! [
    a: 1
    name: "proto"
    file: %data
    list: [1 [2 "deep"]]
    rest: next "abc"
    inner: make object! [x: 1]
    get-a: func [] [a]
    set-a: func [v] [a: v]
]
clone: make proto [a: 2 extra: 10]
probe words-of clone
probe reduce [clone/get-a proto/get-a]
clone/set-a 5
probe reduce [clone/a proto/a clone/get-a proto/get-a]
append clone/name "!"
append clone/list/2 3
append clone/list/2/2 "er"
append clone/file ".bak"
clone/inner/x: 2
probe reduce [proto/name proto/list proto/file proto/inner/x]
probe reduce [clone/name clone/list clone/file clone/rest head clone/rest]
probe same? clone/self clone
probe same? proto/self proto
probe same? proto/inner clone/inner

; a spec that is not a block makes an object holding only self
probe make object! 5
probe make proto 5

; with: set-words take evaluated expressions; words take the next value as it is (a paren
; evaluated, none at the end)
base: make object! [x: 0 y: 0 label: "b"]
w1: with base [x 1 + 2]
w2: with base [x: 1 + 2]
w3: with base [y (10 * 2) label]
probe reduce [w1/x w2/x w3/y w3/label]
append w2/label "!"
probe base/label
probe with 5 [x 1]
probe same? base with base "spec"

; construct evaluates its block like make object!; /with changes nothing
probe construct [a: 1 + 1 b: "x"]
probe words-of construct/with [a: 1] base

; reflection on functions and other values
fn: func [x /r] [x + 1]
probe words-of :fn
probe spec-of :fn
probe body-of :fn
probe values-of :fn
probe words-of 5
probe body-of "text"

; mold: nesting indents, word values as lit-words, cycles cut, objects inside blocks
m: make object! [w: 'hello n: none inner: make object! [deep: [1 2]] s: "str"]
m/inner/back: m
probe m
print m
probe reduce [make object! [a: 1]]
probe make object! []
