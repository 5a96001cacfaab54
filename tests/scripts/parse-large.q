QUIRB [title: "parse: five-megabyte inputs"]

; Every rule here needs only a linear walk of the input.
letters: charset "abcdefghij"
s: head insert/dup copy "" "abcdefghij" 500000
print length? s
print parse/all s [any letters]
print parse s [some letters]
print parse s [some [2 letters]]
append s "END!"
print parse/all s [thru "END!"]
print parse s [to "end!" 4 skip]
print parse/all s [to #"!" skip]
print parse/all s [thru "END?"]
print parse/all s [copy x to "END!" to end]
print length? x

print "-- splitting"
csv: head insert/dup copy "" "abcdefghi," 500000
b: parse csv ","
print [length? b mold first b mold last b]
b: parse head insert/dup copy "" " word^-" 700000 none
print [length? b mold last b]

print "-- a paren and a capture per line"
text: head insert/dup copy "" "line one^/" 500000
n: 0
print parse/all text [any [thru "^/" (n: n + 1)]]
print n
alpha: charset [#"a" - #"z"]
words: copy []
print parse/all text [some [copy w some alpha (append words w) [" " | "^/"]]]
print [length? words mold first words mold last words]

print "-- blocks"
blk: head insert/dup copy [] [key 1] 500000
print length? blk
print parse blk [any ['key integer!]]
print parse blk [thru 'missing]
print parse blk [copy c to end]
print length? c
