local names = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"}
local parts = {"<table>\n"}
for i = 1, 600000 do
  parts[#parts + 1] = string.format('<tr class="%s"><td>%d</td><td>%s</td><td>%d</td></tr>\n',
    i % 2 == 1 and "odd" or "even", i, names[i % 7 + 1], i * 37 % 1000)
end
parts[#parts + 1] = "</table>\n"
local html = table.concat(parts)
print(#html .. " " .. html:sub(10000000, 10000049))
