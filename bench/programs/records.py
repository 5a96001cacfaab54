# Every version reads the whole file and splits it into lines, as the QUIRB one does with read/lines.
with open("data/records.txt") as f:
    lines = f.read().splitlines()
totals = {}
count = 0
best_amount, best_item = 0.0, None
for line in lines[1:]:
    ident, item, city, qty, price = line.split(";")
    ident, qty, price = int(ident), int(qty), float(price)
    amount = qty * price
    total = totals.get(city)
    if total is None:
        totals[city] = total = [0, 0.0]
    total[0] += qty
    total[1] += amount
    count += 1
    if amount > best_amount:
        best_amount, best_item = amount, "%d/%s" % (ident, item)
print(count, best_item, "%.2f" % best_amount,
      " ".join("%s %d %.2f" % (city, t[0], t[1]) for city, t in sorted(totals.items())))
