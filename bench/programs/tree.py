# a node is [id, left, right]; a leaf is [id]
def build(depth, ident):
    if depth == 0:
        return [ident]
    return [ident, build(depth - 1, ident * 2), build(depth - 1, ident * 2 + 1)]


def total(node):
    if len(node) == 1:
        return node[0]
    return node[0] + total(node[1]) + total(node[2])


def height(node):
    if len(node) == 1:
        return 0
    return 1 + max(height(node[1]), height(node[2]))


def leaves(node):
    found = 0
    for child in node[1:]:
        found += leaves(child)
    return max(found, 1)


s = 0
for r in range(1, 5):
    tree = build(16, r)
    s += total(tree) + height(tree) + leaves(tree)
print(s)
