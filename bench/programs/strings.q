QUIRB [title: "strings"]
s: make string! 0
repeat i 1500000 [append s "item-" append s i append s ";"]
n: 0 p: s
while [p: find p "99;"] [n: n + 1 p: next p]
print [length? s n]
