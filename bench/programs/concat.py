names = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"]
parts = ["<table>\n"]
for i in range(1, 600001):
    parts.append('<tr class="%s"><td>%d</td><td>%s</td><td>%d</td></tr>\n'
                 % ("odd" if i % 2 else "even", i, names[i % 7], i * 37 % 1000))
parts.append("</table>\n")
html = "".join(parts)
print(len(html), html[9999999:10000049])
