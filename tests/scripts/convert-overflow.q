QUIRB [title: "Numbers too large for their integer fields raise the math overflow error"]
; A decimal made an integer, a time or money that cannot hold its value is an error, never a
; wrapped or negative number. Values at the edges of the range still convert.

outcome: func [code /local r] [
    either error? set/any 'r try code [
        r: disarm r
        rejoin [r/type " " r/id " " r/code]
    ] [mold :r]
]
foreach code [
    ; decimals to integers, toward zero
    [to-integer 1e300]
    [to integer! 1e19]
    [to integer! -1e19]
    [to integer! 9.2e18]
    [to integer! -9223372036854775808.0]
    [to integer! 9223372036854775807.0]
    [to-integer exp 1000]
    [to-integer square-root -1]
    [round 1e308]
    [(round/to 1e308 0.5) = 1e308]
    [round -2.5]
    [to-pair 1e300]
    [to pair! [1 1e300]]
    [to pair! 2.5]
    [to-hex 1e300]
    [to tuple! 1e300]
    [to tuple! [1e300 -1e300 2.5]]
    [to date! [1e300 1 1]]
    ; times
    [12:00 * 1e300]
    [12:00 * 1e10]
    [12:00 * 9223372036854775807]
    [1:00 / 1e-300]
    [1:00 + 1e300]
    [1:00 - 1e300]
    [to time! 1e300]
    [to time! 1.5]
    [make time! [1e300 0 0]]
    [make time! [0 0 0 1e300]]
    [make time! [2562047788015216 0 0]]
    [make time! [2562047788015215 0 0]]
    [load "99999999999999999999:00"]
    [load "0:0:99999999999999999999"]
    [load "1-Jan-2000/99999999999999999999:00"]
    [to time! "99999999999999999999:00"]
    [to time! "2562047788015215:00"]
    ; money, pairs
    [to money! 1e300]
    [to money! 1e15]
    [to money! 922337203685477]
    [to money! 922337203685478]
    [$1 * 1e300]
    [10x20 * 1e300]
    [10x20 + 1e300]
    [10x20 / 1e-300]
    [1e300 * 10x20]
] [print [mold code "=>" outcome code]]

; Outside a trap the error stops the script.
print "last"
to-integer 1e300
print "never"
