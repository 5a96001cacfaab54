QUIRB [title: "remove, clear, copy, reverse, new-line and the string/binary views"]

show: func [r] [probe reduce [index? r head r]]

; remove: one element or a /part range, result at the same position
show remove/part "abcdefgh" 3
s: "abcdefgh"
show remove/part s find s "d"
show remove next [1 2 3]
show remove tail [1]
show remove/part [1 2 3] 10
show remove/part [1 2 3] -1
show remove/part "abc" next "xyz"
show remove #{010203}
probe remove first [(1 2)]
probe remove 5

; clear: the series ends at the position
b: [1 2 3]
show clear next b
probe b
p: first [(1 2)]
clear p
probe p
show clear "abc"

; copy: new series from the position, /part counts, /deep copies nested series
probe copy/part "abcdef" 2
s: "abcdef"
probe copy/part s skip s 3
probe copy/part next "abcdef" 100
probe copy/part "abc" -2
probe copy/part [a b c] next [x y]
probe reduce [type? copy next %abc copy next %abc]
probe copy first [(1 2)]
probe copy 5
a: [1 [2]]
b: copy a
append second b 3
probe a
c: copy/deep a
append second c 4
probe reduce [a c]
x: reduce [[[1]] "s"]
y: copy/deep x
append first first y 2
append second y "t"
probe reduce [x y]
r: copy/deep/part [[1] [2] [3]] 2
append first r 9
probe r
; a block that holds itself copies without looping and keeps its shape
loop-block: [1]
append/only loop-block loop-block
z: copy/deep loop-block
probe same? z second z
probe same? loop-block second z

; copy of an object: a new object with its own fields, sharing the values
o: make object! [a: 1 s: "x"]
p: copy o
set in p 'a 2
append get in p 's "y"
probe reduce [get in o 'a get in p 'a get in o 's]
probe same? p get in p 'self
probe same? o get in o 'self

; reverse
probe reverse 1x2
show reverse/part "abcdef" 3
show reverse next [1 2 3 4]
s: "abcdef"
show reverse/part s skip s 2
show reverse/part "abc" -1
show reverse/part "abc" 10
probe reverse 1.2.3
probe reverse first [(1 2)]
probe reverse #{010203}

; new-line records nothing
probe new-line [1 2] true
probe new-line/all/skip [1 2] true 2
probe new-line? [1]

; as-string and as-binary share the series and start at its head
s: "abc"
b: as-binary next s
probe b
append b "d"
probe s
probe as-string #{6162}
probe as-string "x"
probe as-binary 5
