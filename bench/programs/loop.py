s = 0
i = 0
while i < 60000000:
    if i % 3 == 0:
        s = s + i
    i = i + 1
print(s)
