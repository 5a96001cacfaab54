-- a node is {id, left, right}; a leaf is {id}
local function build(depth, id)
  if depth == 0 then return {id} end
  return {id, build(depth - 1, id * 2), build(depth - 1, id * 2 + 1)}
end

local function total(node)
  if #node == 1 then return node[1] end
  return node[1] + total(node[2]) + total(node[3])
end

local function height(node)
  if #node == 1 then return 0 end
  return 1 + math.max(height(node[2]), height(node[3]))
end

local function leaves(node)
  local found = 0
  for i = 2, #node do found = found + leaves(node[i]) end
  return math.max(found, 1)
end

local sum = 0
for round = 1, 4 do
  local tree = build(16, round)
  sum = sum + total(tree) + height(tree) + leaves(tree)
end
print(sum)
