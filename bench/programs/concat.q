QUIRB [title: "concat"]
names: ["alpha" "beta" "gamma" "delta" "epsilon" "zeta" "eta"]
html: make string! 0
append html "<table>^/"
repeat i 600000 [
    append html rejoin [
        {<tr class="} either odd? i ["odd"] ["even"] {"><td>} i
        "</td><td>" pick names i // 7 + 1 "</td><td>" i * 37 // 1000 "</td></tr>^/"
    ]
]
append html "</table>^/"
print [length? html copy/part at html 10000000 50]
