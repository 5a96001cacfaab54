local parts = {}
for i = 1, 1500000 do
  parts[#parts + 1] = "item-"
  parts[#parts + 1] = tostring(i)
  parts[#parts + 1] = ";"
end
local s = table.concat(parts)
local n, p = 0, string.find(s, "99;", 1, true)
while p do n = n + 1; p = string.find(s, "99;", p + 1, true) end
print(#s .. " " .. n)
