QUIRB [title: "to for logic, integer, decimal, char and money; to-hex"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

; logic: truthiness, so zero and empty series are true
probe to logic! 0
probe to logic! ""
probe to-logic []
probe to logic! none
probe to logic! false
probe to-logic true

; integer
probe to integer! "12abc"
probe to integer! "  -42 apples"
probe to-integer next "x7"
probe to integer! "99999999999999999999"
probe to integer! -1.9
probe to integer! 1.9
probe to integer! $2.99
probe to integer! -$2.99
probe to integer! 3x4
probe to integer! 1:30
probe to integer! #"A"
probe to integer! true
probe to integer! false
probe to integer! none
probe to integer! 1.2.3
probe to integer! %12
err [to integer! "abc"]
err [to integer! ""]
err [to-integer "+ 1"]
; a binary is its bytes from its position, big-endian; eight bytes are all 64 bits
foreach b [#{0102} #{} #{FF} #{FFFFFFFFFFFFFFFF} #{7FFFFFFFFFFFFFFF} #{0000000000000001}] [
    prin [to integer! b ""]
]
print ""
print to-integer next #{FF01}
err [to integer! #{010000000000000000}]

; decimal
probe to decimal! "abc"
probe to decimal! "2.5e3x"
probe to-decimal next "x-0.5"
probe to decimal! 7
probe to decimal! 1:30
probe to decimal! 0:00:01.5
probe to decimal! $1.25
probe to decimal! #"a"
probe to decimal! true

; char
probe to char! 65
probe to char! 321
probe to char! "xyz"
probe to char! next "xyz"
probe to char! tail "xyz"
probe to-char #"q"
probe to char! 66.0

; money: decimals keep whole cents, rounding halves away from zero
probe to money! 1.23456
probe to money! 0.125
probe to money! -0.125
probe to money! 3
probe to-money -2
probe to money! $4.5
probe to money! "5"
probe to money! none

; to-hex: the low 32 bits as eight upper-case digits
probe to-hex 255
probe to-hex -1
probe to-hex 4294967296
probe to-hex 4294967297
probe to-hex #"A"
probe to-hex 15.5
probe to-hex "ff"
probe type? to-hex 1

; an uncaught conversion error names the native and the text
to integer! "abc"
print "not reached"
