QUIRB [title: "errors raised by paths"]

; each line: the id the error value carries, then its first two arguments
show: func [code /local r] [
    r: try code
    either error? r [
        r: disarm r
        print [r/id mold r/arg1 mold r/arg2]
    ] [print ["no error:" mold :r]]
]
o: make object! [a: 1 sub: make object! [b: 2]]
b: [x 1 y]
s: "abc"
t: 1.2.3
p: 10x20
d: 1-Jan-2000
tm: 1:00
fl: %dir
dec: 1.5
nv: none
i: 5

; path!
show [nosuch/a]
show [:nosuch/a]
show [o/zz]
show [o/sub/zz]
show [b/99]
show [b/0]
show [b/nope]
show [b/y]
show [s/4]
show [s/w]
show [s/:dec]
show [t/4]
show [t/x]
show [p/z]
show [p/:dec]
show [d/foo]
show [d/:i]
show [tm/foo]
show [tm/:i]
show [fl/:dec]
show [nv/x]
show [i/1]
; get-path!: the head must exist, fields need not
show [:nosuch/a]
show [:o/zz/yy]

; set-path!
show [o/zz/a: 1]
show [o/:i/a: 1]
show [b/99: 1]
show [s/9: #"x"]
show [t/11: 1]
show [t/0: 1]
show [p/z: 1]
show [d/foo: 1]
show [d/date: 5]
show [d/zone: "x"]
show [d/time: "x"]
show [d/year: "x"]
