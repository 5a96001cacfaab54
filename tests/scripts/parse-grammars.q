QUIRB [title: "parse: grammars as users write them"]

print "-- key=value lines"
config: "name = quirb^/version=2^/  # a comment^/path = /usr/local/lib^/^/empty=^/last=x"
settings: copy []
blank: charset " ^-"
key-char: charset [#"a" - #"z" #"A" - #"Z" #"0" - #"9" "_-"]
text-char: complement charset "^/"
line: [
    any blank [
        "#" any text-char
      | copy k some key-char any blank "=" any blank copy v any text-char
        (append settings reduce [k either v [v] [copy ""]])
      | none
    ]
]
config-rule: [line any ["^/" line]]
print parse/all config config-rule
print mold settings
print parse/all "a=1^/bad line^/" config-rule

print "-- CSV with quoted fields"
csv: {id,name,note^/1,"Smith, John","said ""hi"""^/2,plain,^/3,"two^/lines",x^/}
rows: copy []
plain-char: complement charset {,"^/}
quoted-char: complement charset {"}
field: [
    {"} (f: copy "") any [copy part some quoted-char (append f part) | {""} (append f {"})] {"}
  | copy f any plain-char (if none? f [f: copy ""])
]
row: [(r: copy []) field (append r f) any ["," field (append r f)]]
print parse/all csv [any [row "^/" (append/only rows r)]]
foreach r rows [print mold r]
print parse/all {1,"open^/} [any [row "^/"]]

print "-- arithmetic expressions"
digit: charset "0123456789"
stack: copy []
push: func [v] [append stack v]
pop: func [/local v] [v: last stack remove back tail stack v]
number: [copy n some digit (push load n)]
factor: [number | "(" expr ")" | "-" factor (push negate pop)]
term: [factor any ["*" factor (b: pop a: pop push a * b)]]
expr: [term any ["+" term (b: pop a: pop push a + b) | "-" term (b: pop a: pop push a - b)]]
calc: func [s] [clear stack either parse s expr [pop] ["syntax error"]]
foreach s ["12" "1 + 2 * 3" "(1 + 2) * 3" "10 - 4 - 3" "2*(3+4)- -5" "2 * 3 * 4" "((7))" "1 +" "(2" "2 $ 3"] [
    print [mold s "=" calc s]
]

print "-- walking a nested block with into"
doc: [
    section "Intro" [para "Hello" para "World"]
    section "Body" [
        para "Text"
        section "Details" [para "Deep" list [1 2 3]]
    ]
]
depth: 0
indent: func [] [head insert/dup copy "" "  " depth]
content: [
    any [
        'para set t string! (print rejoin [indent "para: " t])
      | 'list into [copy items some integer!] (print rejoin [indent "list: " mold items])
      | 'section set t string! (print rejoin [indent "section: " t] depth: depth + 1)
        into content (depth: depth - 1)
    ]
]
print parse doc content
depth: 0
print parse [section "Bad" [para 5]] content

print "-- records with set-words in the input"
rec: [name: "Bob" age: 42 tags: [a b]]
print parse rec ['name set name string! 'age set age integer! 'tags set tags block!]
print [name age mold tags]
print parse [name: "Bob" age: "old"] ['name set name string! 'age set age integer!]
