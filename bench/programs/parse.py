import re
parts = []
for i in range(1, 300001):
    parts.append("id=%d;name=user%d;score=%d.5\n" % (i, i, i % 100))
text = "".join(parts)
rule = re.compile(r"id=([0-9]+);name=([^;]*);score=(.*)$")
records = []
for line in text.split("\n"):
    m = rule.match(line)
    if m:
        records.append([int(m.group(1)), m.group(2), m.group(3)])
print(len(text), len(records), records[-1][2])
