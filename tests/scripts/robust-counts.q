QUIRB [title: "Robustness: huge counts"]
; Counts far beyond what memory or time allows. Loops stop at the loop limit (Q2_LOOP_LIMIT is
; 1000 here), a repeat count keeps only its low 32 bits, and an insertion that no series could
; hold fails at once with a clear error instead of exhausting the machine.

outcome: func [code /local r] [
    either error? set/any 'r try code [r: disarm r join "error " r/id] [:r]
]
huge: 1000000000000

print "-- loops stop at the limit"
n: 0 loop huge [n: n + 1] print ["loop" n]
n: 0 repeat i huge [n: i] print ["repeat" n]
n: 0 while [true] [n: n + 1] print ["while" n]
n: 0 until [n: n + 1 false] print ["until" n]
n: 0 forever [n: n + 1] print ["forever" n]
n: 0 for i 1 huge 1 [n: n + 1] print ["for" n]
n: 0 foreach x array huge [n: n + 1] print ["foreach over array" n]
a: array/initial reduce [huge huge] 0
print ["array of arrays" length? a length? first a]

print "-- insert/dup and change/dup"
print outcome [length? head insert/dup copy [] [1 2] 2000000000]
print outcome [length? head insert/dup copy "" "abc" 2000000000]
print outcome [length? head insert/dup copy #{} #{0102} 1500000000]
print outcome [length? head change/dup copy [] 1 2147483647]
print outcome [length? head insert/dup copy [] 1 4294967299]
print outcome [length? head insert/dup copy "" #"x" 4294967298]
print outcome [length? head insert/dup copy [] 1 -5]

print "-- sizes and positions"
print outcome [length? make block! huge]
print outcome [length? make string! huge]
print outcome [make image! 100000x100000]
print outcome [length? copy/part [1 2 3] huge]
print outcome [index? skip [1 2 3] huge]
print outcome [index? at [1 2 3] negate huge]
print outcome [pick [1 2] huge]
print outcome [parse "aa" [huge "a"]]
