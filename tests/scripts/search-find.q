QUIRB [title: "find in text, blocks and binaries"]

; text: substring, case, anchoring, after-match, last, reverse
probe find "abcd" "BC"
probe find/case "abcd" "BC"
probe find/tail "abcd" "bc"
probe find/match "abcd" "ab"
probe find/match "abcd" "bc"
probe find/match/case "ABcd" "ab"
probe index? find/last "abcabc" "b"
probe index? find/reverse tail "abcabc" "b"
probe index? find/reverse at "abcabc" 3 "b"
probe index? find/reverse/last tail "abcabc" "b"
probe find/reverse/tail tail "abcabc" "ab"
probe find/reverse/case tail "ABC" "b"
probe find/reverse tail "abc" 98
probe find/reverse "abc" "a"
probe find "abc" #"B"
probe find/case "abc" #"B"
probe find "abc" ""
probe find/last "abc" ""
probe find "" "a"
probe find "abc" 98
probe find "abc" char!
probe find/part "abcabc" "c" 2
probe find/part "abcabc" "c" 3
probe find/last/part "abcabc" "b" 4
s: "abcabc"
probe find/part s "c" at s 3
probe find/part s "c" at s 4
probe find next "abcabc" "a"
probe find %dir/file.txt %.txt
probe find "a<b>c" <b>
probe find 5 5

; wildcards: * any run, ? one character, restarts of the last *
probe find/any "abcdef" "b*e"
probe find/any/tail "abcdef" "b*e"
probe find/any "abc" "a?c"
probe find/with "abc" "a#c" "#"
probe find/any/tail "aXbaYbc" "a*bc"
probe find/any/tail "aXbaYbcd" "a*bc"
probe find/any/tail "abxbyc!" "a*b*c"
probe find/any "abc" "a*d"
probe find/any/tail "abcdef" "b*"
probe find/any/tail "xyzab" "*ab"
probe find/any "ab" "ab?"
probe find/any/tail "ab" "ab**"
probe find/any "ABC" "a?c"
probe find/any/case "ABC" "a?c"
probe find/with "a?c" "a?c" "*"
probe find/with "abc" "a?c" "*"
probe find/with "abc" "a%c" "*%"
probe find/with "a*c" "a*c" "#%"
probe find/with "abc" "a*c" "#%"
probe find/with "abc" "a*c" ""
probe find/any/match "abcd" "a*c"
probe find/any/match "xabc" "a*c"
probe index? find/any/last "abab" "a?"
probe find/any/part "abcdef" "b*e" 3
probe find/any/part "abcdef" "b*e" 5
probe find/any "abc" ""

; blocks: search equality, datatypes, sequences
probe find [a b c] 'b
probe find [1 2.0 3] 2
probe find ["ABC" "x"] "abc"
probe find/case ["ABC" "x"] "abc"
probe find [#"A"] #"a"
probe find/case [#"A"] #"a"
probe find [a b] []
probe find [a b c b c] [b c]
probe find [a b c] [c d]
probe index? find/last [a b a b] [a b]
probe find/match [a b c] [a b]
probe find/match [a b c] 'b
probe find/tail [a b c] 'b
probe find/part [a b c] 'c 2
probe find/part [a b c] 'b 2
probe find [a (b) c] first [(b)]
probe find [[a b] c] [a b]
probe find/only [[a b] c] [a b]
probe find [1 "x" 2] string!
probe find [x 1 integer!] integer!
probe find [a A] 'A
probe find [a b] 'B
probe index? find/reverse tail [a b c b] 'b
probe index? find/reverse/last tail [a b c b] 'b
probe find/reverse tail [a b c b] [c b]
probe find/reverse/tail tail [a b c b] [b c]
probe find/reverse [a b] 'a
probe find first [(1 2 3)] 2

; binaries: bytes, byte runs and bitsets
probe find #{010203} #{02}
probe find #{010203} 2
probe find #{010203} charset [#{02}]
probe find #{0A} "^/"
probe find #{4142} "b"
probe find/reverse tail #{010203} #{0102}
probe find #{0102} [1]
