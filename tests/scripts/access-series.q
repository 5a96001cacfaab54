QUIRB [Title: "Series navigation and element access"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

; moving: clamped to head and tail; at counts from the head
s: "abc"
print [head? s tail? s head? next s tail? tail s index? s index? tail s]
print [mold skip s 10 mold skip s -5 mold at next s 1 mold at s 0 mold at s 3 mold at s 10]
print [mold next tail s index? next tail s mold back head s mold back tail s]
print [mold skip s true mold skip s false mold skip "abcdef" 2.7 mold skip s 4294967297 mold skip next s -1]
print [index? skip [a b c d] 2 length? [1 2 3] length? next [1 2 3] length? tail [1 2 3]]

; element kinds: chars of strings, integers of binaries, values of blocks
print [mold first s mold third s mold fourth s mold last s mold last next s mold last tail s]
print [first #{0A0B} second #{0A0B} last #{0A0B} mold first [x y] mold first next [1 "two"]]
b: [1 2 3 4 5 6 7 8 9 10]
print [second b third b fourth b fifth b sixth b seventh b eighth b ninth b tenth b]
print [mold tenth next b mold last b mold first first [(1 2)] mold last [(1 2)]]
print [mold first %abc mold last %abc mold first <tag> mold pick http://x.y 1 mold first #issue]
print [length? %abc length? next <tag> length? next http://x.y]
err [first ""]
err [first tail [1 2]]
print [mold second "" mold last "" mold first 5 mold last 5 mold second 5]

; pick: 1-based from the position; true is 1 and false 2
print [mold pick [a b c] 0 mold pick [a b c] 4 mold pick [a b c] -1 mold pick [a b c] true mold pick [a b c] false]
print [mold pick "abc" 2 mold pick next "abc" 2 mold pick next "abc" 3 pick #{0102} 2 mold pick [a b c] 2.9]

; poke: blocks take the value, strings and binaries its low byte
blk: [1 2 3]
print [mold poke blk 2 "x" mold poke blk 4 0 mold poke blk 0 0 mold blk]
bin: #{0102}
print [poke bin 1 255 mold bin mold poke bin 2 #"A" mold bin mold poke bin 3 1]
str: "abc"
print [mold poke str 1 #"X" poke str 2 66 mold str]
print [mold poke str true #"Y" mold poke str false #"Z" mold str mold poke next str 2 #"q" mold str]
print [mold poke str 1 "zz" mold str]

; values that are not series
print [index? 5 length? none length? 'a/b tail? 5 empty? 5 head? 5 tail? digit]
print [mold next 'a/b mold first 'a/b mold skip 5 1 mold head none mold at 1x2 2]
print [empty? "" empty? "a" empty? tail "a" empty? [] series? "a" series? 'a/b]
