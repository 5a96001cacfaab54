values = []
for i in range(1, 1000001):
    values.append(i)
total = kept = 0
for _ in range(5):
    s = 0
    out = []
    for x in values:
        s += x
        if x % 7 == 0:
            out.append(x)
    total += s
    kept += len(out)
print(total, kept)
