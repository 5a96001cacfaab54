QUIRB [title: "find and select on blocks used as tables answer as a scan would, through every edit"]
; A block searched again and again gets an index; each answer must stay the one a scan of the
; block as it stands gives: the first match from the position, records of /skip, case folded
; unless /case, numbers equal across integer and decimal, and every kind of edit in between.
t: copy []
repeat i 200 [append t reduce [join "key" i i]]
check: func [label got expected] [print [label either got = expected ["ok"] [reform ["got" mold got "expected" mold expected]]]]
loop 5 [select t "key7"]                      ; searched often enough to be indexed
check "select" select t "key150" 150
check "select ignores case" select t "KEY150" 150
check "select/case" select/case t "KEY150" none
check "find position" index? find t "key10" 19
check "find from a position" find skip t 40 "key10" none
check "missing" find t "nokey" none
check "number as key" index? find t 150 300
check "decimal equals integer" index? find t 150.0 300
check "select/skip keys only" select/skip t 150 2 none
t/300: 7
check "value overwritten" index? find t 7 14
check "old value gone" find t 150 none
poke t 299 "key150b"
check "key overwritten" select t "key150b" 7
check "old key gone" select t "key150" none
append t ["late" 1]
check "appended" select t "late" 1
insert t ["first" 0]
check "inserted at the head" index? find t "key1" 3
remove/part t 2
check "removed" index? find t "key1" 1
change t "changed"
check "changed" select t "changed" 1
s: t/3
append s "x"
check "a key's text edited" select t "key2x" 2
check "the old text gone" select t "key2" none
uppercase t/5
check "a key uppercased in place" select t "key3" 3
reverse t
check "reversed" select t 1 "late"
sort/skip t 2
check "sorted" first t 1
clear t
check "cleared" find t 1 none
; duplicates: the first from the position, and records of a skip size
d: copy []
loop 100 [append d [a b a]]
loop 5 [find d 'b]
check "first of many" index? find d 'b 2
check "after a position" index? find at d 6 'b 8
check "skip 3 starts records" index? find/skip d 'a 3 1
check "skip 3 from 2" find/skip at d 2 'a 3 none
check "word equals other spelling" index? find d 'B 2
check "part" find/part at d 10 'b 1 none
