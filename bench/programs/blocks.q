QUIRB [title: "blocks"]
values: make block! 1000000
repeat i 1000000 [append values i]
total: 0 kept: 0
loop 5 [
    sum: 0 out: make block! 0
    foreach x values [sum: sum + x if x // 7 = 0 [append out x]]
    total: total + sum kept: kept + length? out
]
print [total kept]
