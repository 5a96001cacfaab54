local seed = 42
local nums = {}
for _ = 1, 500000 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  nums[#nums + 1] = seed
end
table.sort(nums)
local words = {}
for _ = 1, 200000 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  words[#words + 1] = ((seed % 2 == 1) and "Key" or "key") .. seed
end
local lower = {}
for _, w in ipairs(words) do lower[w] = string.lower(w) end
table.sort(words, function(a, b) return lower[a] < lower[b] end)
print(nums[1], nums[#nums], words[1], words[#words])
