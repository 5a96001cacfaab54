QUIRB [title: "serialize"]
data: make block! 0
repeat i 100000 [append/only data reduce [i "name" i * 1.5 [a b c] 1.2.3]]
text: mold data
back-in: load text
sum: 0 foreach record back-in [sum: sum + record/1 + record/3]
print [length? back-in sum]
