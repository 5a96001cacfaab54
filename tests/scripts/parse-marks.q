QUIRB [title: "parse: a get-word moves the input to the position its word holds"]
err: func [b /local e] [e: disarm try b print [e/id form e/arg1]]

; back to a mark, to match the same text again
probe parse "abc" [mark: "ab" :mark "abc"]
probe parse "aab" [m: some "a" :m copy run some "a" "b"]
probe run
; ahead to a position worked out in code
probe parse/all "hello world" [to " " p: (p: next p) :p "world"]
s: "skip-this:keep"
probe parse s [(p: find/tail s ":") :p "keep"]
; blocks, and inside into (a mark in the inner series)
probe parse [a b c] [m: 'a 'b :m 'a 'b 'c]
probe parse [[1 2] 3] [into [m: integer! :m integer! integer!] integer!]
; a mark left past the tail of a shortened input counts as the tail
s: "abcd"
probe parse s [to end e: (clear at s 3) :e]
; only a position in the input itself will do
err [parse "abc" [(p: "abc") :p "abc"]]
err [parse "abc" [(q: 5) :q]]
err [parse [a b] [(q: [a b]) :q 'a 'b]]
err [parse "abc" [:no-such-mark "abc"]]
