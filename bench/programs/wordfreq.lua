local f = assert(io.open("data/text.txt", "r"))
local text = f:read("a")
f:close()
local counts, total, distinct = {}, 0, 0
for word in text:gmatch("[A-Za-z]+") do
  word = word:lower()
  local n = counts[word]
  if n then counts[word] = n + 1 else counts[word] = 1; distinct = distinct + 1 end
  total = total + 1
end
local list = {}
for word, n in pairs(counts) do list[#list + 1] = {word, n} end
table.sort(list, function(a, b)
  if a[2] ~= b[2] then return a[2] > b[2] end
  return a[1] < b[1]
end)
local top = {}
for i = 1, 10 do top[#top + 1] = list[i][1] .. " " .. list[i][2] end
print(total .. " " .. distinct .. " " .. table.concat(top, " "))
