QUIRB [title: "serialize"]
data: make block! 0
repeat i 100000 [append/only data reduce [i "name" i * 1.5 [a b c] 1.2.3]]
text: mold data
back-in: load text
print [length? text length? back-in equal? data back-in]
