QUIRB [title: "Robustness: functions made again and again, deep argument chains"]
; Making a function from the same literal body over and over (a func in a loop, methods of an
; object made per request) costs the same each time and leaves nothing behind: the CPU time per
; function and the resident size stay flat from the first batch to a four times larger one. (The
; sanitizer build keeps freed memory aside in a quarantine, which would look like growth: its .env
; makes that small.)
cpu-ticks: func [/local s f] [
    s: read %/proc/self/stat
    f: parse next find/last s ")" none
    (to-integer f/12) + to-integer f/13
]
rss: func [/local n] [
    parse read %/proc/self/status [thru "VmRSS:" copy n to "kB" to end]
    to-integer trim n
]
work: func [rounds /local f o sum] [
    sum: 0
    loop rounds [
        f: func [x] [x + 1]
        o: make object! [a: 1 m: func [x] [x + a + global-offset]]
        sum: sum + (f 1) + o/m 1
    ]
    sum
]
global-offset: 0
work 20000
recycle
base: rss
t0: cpu-ticks
print work 100000
t1: cpu-ticks
print work 400000
t2: cpu-ticks
recycle
grown: rss - base
; 10 ms ticks: the first batch is given at least one
per-small: (max 1 t1 - t0) / 100000
per-large: (t2 - t1) / 400000
print either per-large <= (3 * per-small) ["time per function stayed flat"] [
    reform ["time per function grew from" per-small "to" per-large "ticks"]
]
print either grown < 30000 ["resident size stayed flat"] [reform ["resident size grew by" grown "kB"]]

; An argument chain deeper than the machine stack can hold ends in stack-overflow, never a crash;
; one it can hold gives its value.
outcome: func [code /local r] [
    either error? set/any 'r try code [r: disarm r form r/id] [:r]
]
chain: func [word depth /local s] [
    s: make string! depth * 8
    loop depth [append s word append s " "]
    append s "1"
]
print outcome [do chain "negate" 1001]
f: func [x] [x]
foreach word ["negate" "f"] [
    r: outcome [do chain word 2000000]
    print [word either find [1 "stack-overflow"] r ["ok"] [r]]
]
