QUIRB [Title: "Seeding the random generator"]
; the seeding row is reachable only through a word spelled random/seed
foreach w first system/words [if "random/seed" = form w [seed: get w]]
print [native? :seed mold seed 7]
a: random 1000000 b: random 1000000 c: random 1.2.3
seed 7
print [a = random 1000000 b = random 1000000 c = random 1.2.3]
; written as a path it is random with a refinement: an ordinary draw
print [integer? random/seed 5]
