local values = {}
for i = 1, 1000000 do values[#values + 1] = i end
local total, kept = 0, 0
for _ = 1, 5 do
  local s, out = 0, {}
  for _, x in ipairs(values) do
    s = s + x
    if x % 7 == 0 then out[#out + 1] = x end
  end
  total = total + s
  kept = kept + #out
end
print(total .. " " .. kept)
