QUIRB [title: "objects"]
point: make object! [x: 0 y: 0 label: "p"]
sum: 0
repeat i 300000 [
    p: make point [x: i]
    p/y: p/x * 2
    sum: sum + p/y + p/x
]
print sum
