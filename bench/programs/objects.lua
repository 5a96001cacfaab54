local Point = {}
Point.__index = Point
local function new(x) return setmetatable({x = x, y = 0, label = "p"}, Point) end
local s = 0
for i = 1, 300000 do
  local p = new(i)
  p.y = p.x * 2
  s = s + p.y + p.x
end
print(s)
