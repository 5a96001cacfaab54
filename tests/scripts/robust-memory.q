QUIRB [title: "Robustness: memory stays bounded under continuous allocation"]
; Every round makes a 100 kB string, a block of a thousand cells, an object holding them and a
; function that reads the object, a 64x64 image and a paren, and then drops them all. The
; collector must reclaim them: after thousands of rounds (several hundred megabytes made) the
; resident size stays within a few tens of megabytes of what it was after the first rounds.
rss: func [/local n] [
    parse read %/proc/self/status [thru "VmRSS:" copy n to "kB" to end]
    to-integer trim n
]
churn: func [rounds /local s b o img p] [
    repeat i rounds [
        s: head insert/dup copy "" "0123456789" 10000
        b: head insert/dup make block! 1000 i 1000
        o: make object! [text: s items: b count: i get-count: func [] [count]]
        img: make image! 64x64
        p: to-paren reduce [o img]
        if any [o/get-count <> i 100000 <> length? o/text 1000 <> length? o/items] [
            print ["round" i "lost its data"]
        ]
    ]
]
churn 300
base: rss
churn 4000
grown: rss - base
print either grown < 65536 ["resident size stayed bounded"] [reform ["resident size grew by" grown "kB"]]
print either rss < 400000 ["resident size under 400 MB"] [reform ["resident size" rss "kB"]]
