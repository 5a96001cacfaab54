QUIRB [title: "Robustness: running out of memory"]
; The collector's heap is capped at 256 MB for this test (robust-out-of-memory.env). A series
; that cannot get its storage raises out-of-memory; what was made before stays intact, and once
; it is dropped the memory serves again.

outcome: func [code /local r] [
    either error? set/any 'r try code [r: disarm r join "error " r/id] [:r]
]
s: head insert/dup copy "" "0123456789" 10000000
print length? s
print outcome [u: copy s  loop 3 [append u copy s]  length? u]
print outcome [b: copy ""  loop 10 [b: join b s]  length? b]
print [length? s  copy/part s 12]
u: b: none
recycle
print length? copy/part s 50000000
