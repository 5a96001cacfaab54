QUIRB [title: "loop"]
sum: 0 i: 0
while [i < 60000000] [
    if i // 3 = 0 [sum: sum + i]
    i: i + 1
]
print sum
