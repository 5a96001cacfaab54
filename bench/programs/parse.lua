local parts = {}
for i = 1, 300000 do parts[#parts + 1] = string.format("id=%d;name=user%d;score=%d.5\n", i, i, i % 100) end
local text = table.concat(parts)
local records = {}
for line in string.gmatch(text, "([^\n]*)\n") do
  local id, name, score = string.match(line, "^id=(%d+);name=([^;]*);score=(.*)$")
  if id then records[#records + 1] = {tonumber(id), name, score} end
end
print(#text .. " " .. #records .. " " .. records[#records][3])
