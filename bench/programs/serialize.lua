local function ser(v, out)
  if type(v) == "table" then
    out[#out + 1] = "{"
    for i, x in ipairs(v) do if i > 1 then out[#out + 1] = "," end ser(x, out) end
    out[#out + 1] = "}"
  elseif type(v) == "string" then out[#out + 1] = string.format("%q", v)
  else out[#out + 1] = tostring(v) end
end
local data = {}
for i = 1, 100000 do data[i] = {i, "name", i * 1.5, {"a", "b", "c"}, {1, 2, 3}} end
local out = {}
ser(data, out)
local text = table.concat(out)
local back = load("return " .. text)()
local sum = 0
for _, record in ipairs(back) do sum = sum + record[1] + record[3] end
print(#back .. " " .. sum)
