-- Every version reads the whole file and splits it into lines, as the QUIRB one does with read/lines.
local f = assert(io.open("data/records.txt", "r"))
local text = f:read("a")
f:close()
local totals, cities = {}, {}
local count, best_amount, best_item = 0, 0.0, nil
local header = true
for line in text:gmatch("([^\n]*)\n") do
  if header then
    header = false
  else
    local id, item, city, qty, price = line:match("^([^;]*);([^;]*);([^;]*);([^;]*);([^;]*)$")
    id, qty, price = math.tointeger(tonumber(id)), math.tointeger(tonumber(qty)), tonumber(price) + 0.0
    local amount = qty * price
    local total = totals[city]
    if not total then
      total = {0, 0.0}
      totals[city] = total
      cities[#cities + 1] = city
    end
    total[1] = total[1] + qty
    total[2] = total[2] + amount
    count = count + 1
    if amount > best_amount then best_amount, best_item = amount, id .. "/" .. item end
  end
end
table.sort(cities)
local out = {count, best_item, string.format("%.2f", best_amount)}
for _, city in ipairs(cities) do
  out[#out + 1] = string.format("%s %d %.2f", city, totals[city][1], totals[city][2])
end
print(table.concat(out, " "))
