QUIRB [Title: "Seeding the random generator"]
; the seeding row is reachable only through a word spelled random/seed
foreach w first system/words [if "random/seed" = form w [seed: get w]]
print [native? :seed mold seed 7]
a: random 1000000 b: random 1000000 c: random 1.2.3
seed 7
print [a = random 1000000 b = random 1000000 c = random 1.2.3]
; written as a path it is random with its /seed refinement, which seeds the generator the same
; way and gives none
print [none? random/seed 7  a = random 1000000  b = random 1000000  c = random 1.2.3]
; any value seeds it: the same value repeats the sequence, and dates differing only in their
; time of day give different ones
foreach s reduce [-5 1.5 12:30 1-Jan-2020/10:00 "text" 1x2 [a b]] [
    random/seed s  x: random 1000000
    random/seed s  prin [x = random 1000000 ""]
]
print ""
random/seed 1-Jan-2020/10:00:01  x: random 1000000
random/seed 1-Jan-2020/10:00:02  print x <> random 1000000
