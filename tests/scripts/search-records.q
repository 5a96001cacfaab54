QUIRB [title: "find and select over records (/skip), and find in a bitset"]
err: func [b /local e] [e: disarm try b print [e/id form e/arg1]]

; /skip: the series is a table of records; only a record's first field is compared, so a
; value that looks like a key but stands in a value field never matches.
probe select/skip [a b b c] 'b 2
probe find/skip [a b b c] 'b 2
probe select [a b b c] 'b
probe find/skip [a b b c] 'c 2
probe select/skip [k1 v1 k2 v2] 'v1 2
probe find/skip [a 1 x b 2 y] 'b 3
probe find/skip [a 1 x b 2 y] 2 3
probe find/skip [a b b c] 'c 1
probe find/skip [a b c] 'a 100
probe find/skip [a b c] 'b 100
; a block value is a run of values that must start a record
probe find/skip [a 1 b 2] [b 2] 2
probe find/skip [a b c a] [b c] 2
probe select/skip [a 1 b 2 c 3] [b 2] 2
; records count from the position; backwards, from the head
probe find/skip next [x a b b c] 'b 2
probe find/skip/last [a 1 a 2 1 a] 'a 2
probe find/skip/part [a 1 b 2 c 3] 'c 2 4
probe find/skip/part [a 1 b 2 c 3] 'b 2 4
probe find/skip/reverse tail [a b b c] 'b 2
probe find/skip/reverse tail [b a c b] 'b 2
probe find/skip/reverse/last tail [b a b c] 'b 2
probe find/skip/match [a b c d] 'a 2
probe find/skip/match [a b c d] 'b 2
; text: records of characters
probe find "xaby" "ab"
probe find/skip "xaby" "ab" 2
probe find/skip "xyab" "ab" 2
probe find/skip "a1b2" #"2" 2
probe select/skip "a1b2" #"b" 2
probe find/skip "a1b2" charset "0123456789" 2
probe find/any/skip "xaybay" "a?" 3
probe find/any/skip "xayaby" "a?" 3
probe find/skip/last "abab" "ab" 3
; a record size that means nothing is an error
err [find/skip [a b] 'a 0]
err [select/skip [a b] 'a -2]
err [find/skip [a b] 'a "x"]

; a bitset answers whether it holds a character, or a byte given as an integer
bits: charset "abc"
probe find bits #"b"
probe find bits #"B"
probe find bits #"z"
probe find bits 97
probe find bits 300
probe find bits -1
probe find bits "a"
probe find charset [#"^@"] 0
probe find complement bits #"z"
probe find make bitset! [] #"a"
