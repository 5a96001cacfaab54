QUIRB [title: "Conditionals"]
; if, either, unless: only the chosen block runs; /else is accepted and never done.
probe if true [1 + 1]
probe if 0 ["zero is true"]
probe if "" [[]]
probe if false [print "never"]
probe if () [print "never"]
probe if/else false [1] [2]
probe if/else true [1] [2]
probe either [] ["yes"] [print "never"]
probe either none [print "never"] ["no"]
probe unless false [3]
probe unless 1 [print "never"]
probe else

; case: conditions are full expressions, bodies are taken unevaluated.
probe case [false 1 true 2 true 3]
probe case/all [false 1 true 2 true 3]
probe case [false 1 5]
probe case [false 1 false]
probe case [1 = 2 ["a"] 1 + 1 = 2 ["b"]]
n: 10
probe case [n < 5 'small n < 20 'medium]
f: func [] [print "called"]
probe function? case [true f]
probe case [true (1 + 2)]
probe case [true "text"]
probe error? try [case [true no-such-word]]
case/all [true [prin "a "] false [prin "b "] true [print "c"]]
probe case 5

; switch: candidates match by equality or by datatype name; the first block after a match runs.
probe switch 2 [1 2 ["two"] 3 ["three"]]
probe switch 2 [1 [] 2 3 ["next block"]]
probe switch type? 1 [integer! ["int!"]]
probe switch type? 1 [integer ["int"]]
probe switch type? 1 [INTEGER ["any case"]]
probe switch type? "s" [int ["no"] integer? ["no"] string ["str"]]
probe switch 'block! reduce [block! ["word against datatype"]]
probe switch 1 [1 (2 + 3)]
probe switch 9 [1 ["a"]]
probe switch/default 9 [1 ["a"]] ["z"]
probe switch/default 9 [1 ["a"]] 42
m: 5
probe switch/default 9 [] 'm
probe switch/all 1 [1 ["first"] 1 ["second"]]
probe switch 1 5

; all and any stop at the first false (true) value.
probe all []
probe any []
probe all [1 2 3]
probe any [none false 0]
probe all 5
probe any "text"
probe all [1 + 1 2 * 3]
probe all [1 none (print "never")]
probe all [true ()]
probe any [false (print "evaluated" 2) (print "never" 3)]
; Like doing a block, all and any walk the whole series from its head.
probe all next [none 1]
probe any next [1 none]
