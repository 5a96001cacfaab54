QUIRB [title: "to tuple! and to pair! from every kind of source"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]
show: func [t] [print [mold t length? t]]

; numbers: the low 32 bits, high byte first; a last byte of 255 leaves three bytes
show to tuple! 1
show to tuple! 255
show to tuple! 256
show to tuple! -1
show to tuple! 4294967297
show to tuple! 258.4
show to tuple! #"A"
show to tuple! 1.2.3.4
show to tuple! 300x-1
; text: numbers separated by dots, clamped, at most ten
show to tuple! "1.2"
show to tuple! "300.-5.7"
show to tuple! "7.x.9"
show to tuple! next "a1.2.3"
show to tuple! "1.2.3.4.5.6.7.8.9.10.11"
show to tuple! ""
; binary: from the head of the series
show to tuple! #{01020304FF}
show to tuple! #{010203FF}
show to tuple! #{0102}
show to tuple! #{05}
show to tuple! #{}
show to tuple! next #{0A0B}
; block: from the position, one byte per value
show to tuple! [1 2.5 #"A" "x" 300 -4]
show to tuple! [7]
show to tuple! []
show to tuple! next [1 2 3 4]
show to tuple! [1 2 3 4 5 6 7 8 9 10]
show to-tuple first [(4 5 6)]
show to tuple! none
err [to tuple! [1 2 3 4 5 6 7 8 9 10 11]]

; pairs
probe to pair! 5
probe to pair! 2.5
probe to pair! -2.5
probe to pair! #"A"
probe to pair! 1.2.3
probe to pair! 3x4
probe to pair! "3x4"
probe to pair! "7"
probe to pair! "5X-2"
probe to pair! "x9"
probe to pair! "abc"
probe to pair! next "13x4"
probe to pair! [1.5 2.5]
probe to pair! [5]
probe to pair! []
probe to pair! [#"A" "b"]
probe to-pair next [1 2 3]
probe to pair! none
probe to pair! $5
