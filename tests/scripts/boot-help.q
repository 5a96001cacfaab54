; help as the console user sees it: the texts for the simple cases are fixed.
do [help]
help no-such-word-here
x: 5
help x
help "text"
double: func [
    "Doubles a number."
    n [number!] "The number"
    /twice "Doubles it again"
][
    either twice [n * 4] [n * 2]
]
help double
help print
