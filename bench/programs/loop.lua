local s, i = 0, 0
while i < 60000000 do
  if i % 3 == 0 then s = s + i end
  i = i + 1
end
print(s)
