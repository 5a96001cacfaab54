QUIRB [title: "assigning through set-paths"]

; object fields: overwritten, added, and set inside nested objects; pairs and dates in fields
; change in the field that holds them
o: make object! [a: 1 sub: make object! [n: 0 pos: 1x2 when: 1-Jan-2000]]
o/a: 5
o/new: "n"
o/sub/n: 7
o/sub/pos/x: 30
o/sub/when/year: 2024
o/sub/when/day: 15
probe o
probe (o/a: 9)
fld: 'a
o/:fld: 42
probe o/a

; blocks: by word (overwrite, or append word and value) and by position
blk: [k1 1 k2]
blk/k1: 10
blk/k2: 20
blk/k3: 30
blk/2: 11
probe blk
tail-part: next next blk
tail-part/1: 'kk
probe blk
; the walk only passes through objects: here the last element applies to the block itself
bb: [a 1]
bb/zz/a: 5
probe bb

; strings and binaries: characters, codes, or the first character of the formed value
s: copy "abcd"
s/1: #"X"
s/2: 66
s/3: "zed"
s/4: 1.5
probe s
bin: copy #{000000}
bin/2: 255
bin/1: #"A"
probe bin

; a pair in a word
pos: 10x20
pos/x: 3
probe pos
pos/y: 2.5
probe pos
pos/y: -2.5
probe pos
pos/x: "a"
probe pos

; a tuple in a word
tp: 1.2.3
tp/2: 300
probe tp
tp/1: "x"
probe tp
; setting past the end shows the element
tp/4: 9
probe tp

; a date in a word: every part
d: 31-Jan-2000
d/month: 2
probe d
d/day: 0
probe d
d/year: 2001
probe d
d/time: 10:30
probe d
d/zone: -8
probe d
d/zone: 5:30
probe d
d/zone: 1-Jan-2000/0:00-3:00
probe d
d/time: 3661
probe d
d/time: 1.5
probe d
d/time: 25-Dec-2000/8:00
probe d
d/date: 4-Jul-1976/23:59
probe d
d/time: none
probe d
probe d/time

; a missing head word changes nothing; the expression still gives its value
probe (nothere/x: 5)
probe value? 'nothere
