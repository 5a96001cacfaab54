QUIRB [title: "parse: splitting text at a delimiter or at whitespace"]

; Each case prints its code and what the code gives.
cases: func [title block] [
    print ["--" title]
    foreach c block [print [mold/only c "=>" mold do c]]
]

cases "at a string or a char" [
    [parse "a,b,,c," ","]
    [parse/all "a,b,,c," ","]
    [parse "a,b" #","]
    [parse ",a" #","]
    [parse "," ","]
    [parse "" ","]
    [parse "a::b::" "::"]
    [parse "a:b" "::"]
    [parse "ab" "abc"]
    [parse "a b  c" " "]
    [parse "aaa" "aa"]
    [parse "aXbxc" "x"]
    [parse/case "aXbxc" "X"]
    [parse next "a,b" ","]
    [parse "a;b,c" next ",;"]
]

cases "binaries" [
    [parse #{610A62} #"^/"]
    [parse "a--b" #{2D2D}]
    [parse #{612C62} ","]
]

cases "empty delimiter: the input itself" [
    [s: "abc" b: parse s "" append s "d" b]
    [parse next "abc" ""]
]

cases "pieces are new strings" [
    [s: "a,b" b: parse s "," append first b "x" reduce [s b]]
]

cases "at whitespace (none)" [
    [parse "  alpha beta^-gamma^/delta^M^/  " none]
    [parse "" none]
    [parse " ^-^/ " none]
    [parse "one" none]
    [parse/all "a  b" none]
    [parse #{612062} none]
]

cases "other inputs" [
    [parse [a b] ","]
    [parse [a b] none]
    [parse %a.txt ["a.txt"]]
    [parse <a> ["a"]]
]
