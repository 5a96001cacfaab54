QUIRB [title: "Helpers evaluate the caller's code among the caller's words"]
; Every name a helper uses for its own arguments and locals is also used here by the caller, so
; a helper that let its own words win would give a wrong value or an error.
value: 10 result: 5 series: "caller" body: 'caller-body word: 'caller-word block: [caller]
data: 'caller-data only: 'caller-only old: 'caller-old dir: 'caller-dir name: "n" blk: 'caller-blk
b: copy [] repend b [value series]
probe b
probe map-each x [1 2] [x + result]
probe map-each [x y] [1 2 3 4] [reduce [y x value]]
f: func [b /local o] [o: copy [] foreach n b [repend o [n]] o]
probe f [1 2]
probe remold [value]
probe ajoin [value series]
n: 1 ++ n ++ n
v: 5 -- v
print [n v]
++ value print value -- value
s: [a b c] first+ s probe s
probe throw-on-error [value + result]
probe also value result
x: none default x value print x
print [default word 'other word]
make-dir %helpers-dir/
write %helpers-dir/f.txt "in the directory"
probe in-dir %helpers-dir/ [reduce [block dir old read %f.txt]]
delete %helpers-dir/f.txt delete %helpers-dir/
; natives that run the caller's code
probe collect [foreach v [1 2] [keep v * value]]
probe collect [keep body keep word]
r: copy [] for i 1 3 1 [append r i * value] probe r
r: copy [] forall block [append r block] probe r
r: copy [] s: [1 2 3 4] forskip s 2 [append r first s] probe r
probe remove-each x [1 2 3 4] [x > (result - 2)]
probe apply func [a b] [a + b] reduce [value result]
probe attempt [value * result]
probe use [t] [t: value t]
; the words stay the caller's: nothing above changed them
print [value result series body word mold block data only old dir name blk]
