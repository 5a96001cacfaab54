import json
data = [[i, "name", i * 1.5, ["a", "b", "c"], [1, 2, 3]] for i in range(1, 100001)]
text = json.dumps(data)
back = json.loads(text)
print(len(back), sum(record[0] + record[2] for record in back))
