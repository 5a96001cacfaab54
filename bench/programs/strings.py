parts = []
for i in range(1, 1500001):
    parts.append("item-")
    parts.append(str(i))
    parts.append(";")
s = "".join(parts)
n = 0
p = s.find("99;")
while p >= 0:
    n += 1
    p = s.find("99;", p + 1)
print(len(s), n)
