import re

with open("data/text.txt") as f:
    text = f.read()
counts = {}
for word in re.findall(r"[A-Za-z]+", text):
    word = word.lower()
    counts[word] = counts.get(word, 0) + 1
top = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[:10]
print(sum(counts.values()), len(counts), " ".join("%s %d" % kv for kv in top))
