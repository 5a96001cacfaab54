QUIRB [title: "sort"]
seed: 42
nums: make block! 500000
loop 500000 [seed: seed * 1103515245 + 12345 // 2147483648 append nums seed]
sort nums
words: make block! 200000
loop 200000 [
    seed: seed * 1103515245 + 12345 // 2147483648
    append words join either odd? seed ["Key"] ["key"] seed
]
sort words
print [first nums last nums first words last words]
