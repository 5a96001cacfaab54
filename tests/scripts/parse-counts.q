; A counted rule that consumes nothing is met at once, whatever the count.
print parse "" [1000000000000 none]
print parse "ab" [999999999999 [] "ab"]
print parse [] [1000000000000 opt 'x]
; Counts that do consume still need every round.
print [parse "aaa" [3 "a"] parse "aa" [3 "a"] parse "aaaa" [2 3 "a"]]
