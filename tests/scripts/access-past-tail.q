QUIRB [Title: "Positions left past the tail by another value's edit"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

s: "abcdef"
t: skip s 4
clear s
print [tail? t head? t index? t length? t mold first t mold second t mold last t]
print [mold pick t 1 mold poke t 1 #"x" mold s index? next t index? back t]
print [index? skip t -1 index? skip t 1 index? at t 2 mold head t]

b: [1 2 3 4]
c: skip b 3
remove b
err [first c]
remove b
print [tail? c length? c mold first c mold third c mold pick c 1 mold poke c 1 0 mold b]
