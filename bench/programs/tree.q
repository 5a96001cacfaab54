QUIRB [title: "tree"]
; a node is [id left right]; a leaf is [id]
build: func [depth id] [
    either depth = 0 [reduce [id]] [
        reduce [id build depth - 1 id * 2 build depth - 1 id * 2 + 1]
    ]
]
total: func [node] [
    either 1 = length? node [node/1] [node/1 + (total node/2) + total node/3]
]
height: func [node] [
    either 1 = length? node [0] [1 + max height node/2 height node/3]
]
leaves: func [node /local found] [
    found: 0
    foreach child next node [found: found + leaves child]
    max found 1
]
sum: 0
repeat round 4 [
    tree: build 16 round
    sum: sum + (total tree) + (height tree) + leaves tree
]
print sum
