QUIRB [title: "help"]
; start-up scripts may replace help with a script function: use the native itself
help: native [:word]
; help takes the next value unevaluated: at the end of a block it has none
do [help]
help help
help nothing-here
help print
help mold
help +
fn: func [x] [x]
help fn
n: 42
help n
o: make object! [a: 1]
help o
uu: ()
help uu
help "text"
help [a b]
help 'print
; the word is looked up from the context current where help runs
local-help: func [/local n] [n: "local" help n]
local-help
probe help n
