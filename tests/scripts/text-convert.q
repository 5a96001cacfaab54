QUIRB [title: "case conversion, split, dehex, tabs, join and rejoin"]

; uppercase and lowercase make new strings
s: "abc"
probe uppercase s
probe s
probe uppercase/part "abc" 2
probe lowercase "MiXeD 123"
probe lowercase #"Q"
probe uppercase #"1"
probe uppercase %file
probe uppercase next "abc"
s: "abcd"
probe uppercase/part s skip s 3
probe uppercase/part "abc" next "xyz"
probe uppercase/part "abc" 10
probe lowercase/part "ABC" 0
probe uppercase [a]

; split at one character
probe split "a,b,,c" ","
probe split "abc" ","
probe split "" ","
probe split "a,b," ","
probe split "a b" none
probe split "a,b" ""
probe split "x;y" #";"
probe split next "a,b" ","
probe split "a-b" next "x-"
probe split [a b] ","

; dehex
probe dehex "a%20b%zz%4"
probe dehex "%41%62+"
probe dehex "100%"
probe dehex next "%41%42"
probe dehex http://x%20y

; tabs are left alone
probe detab "^-a"
probe entab/size "    a" 4

; join: a copy of a series (or formed text) with the rest appended
probe join "a" "b"
probe join 1 2
probe join [1] [2 3]
probe join "x" [1 + 1 "y"]
probe join %dir/ "file"
s: "a"
join s "b"
probe s
probe join next "ab" "c"
probe join 'word [1 2]
probe join [a] 'b
probe join #{01} "A"
probe join <a> "b"
probe join [] [[x]]

; rejoin: the first value decides the type
probe rejoin ["a" 1 + 1 'c]
probe rejoin [%dir/ "file"]
probe rejoin [1 2]
probe rejoin []
probe rejoin [[1] [2] 3]
probe rejoin [none "x"]
probe rejoin ["" [a b] "c"]
probe rejoin [#{01} 2]
