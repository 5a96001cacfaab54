class Point:
    def __init__(self, x):
        self.x = x
        self.y = 0
        self.label = "p"
s = 0
for i in range(1, 300001):
    p = Point(i)
    p.y = p.x * 2
    s += p.y + p.x
print(s)
