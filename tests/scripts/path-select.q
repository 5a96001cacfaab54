QUIRB [title: "selecting through paths"]

; objects, nested objects, and functions in fields called with path refinements
o: make object! [
    a: 1
    sub: make object! [b: "x" c: 10x20 when: 29-Feb-2000/13:45:30.5+5:30]
    f: func [x /twice] [either twice [x * 2] [x]]
]
probe o/a
probe o/sub/b
probe o/sub/c/y
probe o/sub/when/yearday
probe o/f 5
probe o/f/twice 5
f2: func [a /b c /d] [reduce [a b c d]]
probe f2/d/b 1 2
probe f2/b/unknown 1 2
probe f2 1 /d

; blocks by position and by word, from the block's index
b: [x 10 y "s" z]
probe b/2
probe b/x
probe b/y
b2: next b
probe b2/1
i: 5
probe b/:i
k: 'y
probe b/:k

; strings and binaries give characters
s: "hello"
probe s/1
s2: next s
probe s2/4
bin: #{0102FF}
probe bin/1

; files, urls and e-mails join with one slash
dir: %dir
probe dir/file.txt
dir2: %dir/
probe dir2/sub
n: 3
probe dir/:n
nm: "name"
probe dir/:nm
fl: %more/x
probe dir/:fl
probe dir/'lit
u: http://host
probe u/page
em: user@host
probe em/x

; tuples and pairs
t: 1.2.3
probe t/3
p: 10x20
probe reduce [p/x p/y p/1 p/2 p/3 p/0]

; dates
d: 1-Jan-1970
probe d/weekday
probe d/time
probe d/zone
dt: 29-Feb-2000/13:45:30.5+5:30
probe reduce [dt/year dt/month dt/day dt/weekday dt/yearday]
probe dt/date
probe dt/time
probe dt/zone
d2: 31-Dec-2020
probe d2/yearday
d3: 31-Dec-1969
probe d3/weekday

; times
tm: 1:02:03.25
probe reduce [tm/hour tm/minute tm/second]

; get-paths: no calls, none for missing fields, unchanged where a path! would fail
probe :o/missing
probe :o/a
probe :o/f
probe :b/y
probe :b/nope
probe :b/9
probe :p/x
probe :p/z
probe :o/sub/c/y
