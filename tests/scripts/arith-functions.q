QUIRB [Title: "Sign, parity, shift, round, random, math and logic"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]
most: subtract -9223372036854775807 1

; negate changes numbers, pairs, times and money; absolute only numbers
print [negate 5 negate -2.5 negate -2x-3 negate 1:30 negate $1.5]
print [mold negate "abc" negate 1.2.3 negate most]
print [absolute -5 absolute -2.5 absolute -2x-3 absolute -$1 absolute -1:00 absolute most]

; predicates: only integers (and decimals for the signs) answer true
print [even? 2 even? 3 odd? 3 odd? -3 even? 2.0 odd? 1.0 even? 0 odd? "a"]
print [zero? 0 zero? 0.0 zero? -0.0 zero? 0:00 zero? $0 zero? 1 zero? none]
print [positive? 1 positive? 0.5 positive? 0 positive? $1 positive? 1:00]
print [negative? -1 negative? -0.5 negative? 0 negative? -$1 negative? -1x-1]

; shift: distance modulo 64, right shifts copy the sign
print [shift 1 3 shift -16 -2 shift 1 64 shift 1 65 shift 1 63 shift -1 -70 shift 1.5 2 shift 5 "x"]

; round
print [round 2.5 round -2.5 round 2.4 round 2.6 round -2.6]
print [round/half-down 2.5 round/half-down -2.5 round/half-down 2.6]
print [round/even 2.5 round/even 3.5 round/even -2.5 round/even 2.6]
print [round/down -2.7 round/down 2.7 round/floor -2.1 round/floor 2.9 round/ceiling 2.1 round/ceiling -2.9]
print [round/half-ceiling 2.5 round/half-ceiling -2.5]
print [round/to 7.3 0.5 round/to 17 5 round/to 17 5.0 round/to 2.5 1.0 round/to 7 0 round/to 10 $3]
print [round/to $1.2345 $0.01 round $1.5 round/down $1.99 round/floor -$1.01]
print [round 1:00:00.6 round/to 1:07:40 0:15 round/down 1:00:59.9]
probe integer? round 2.5
probe decimal? round/to 2.5 0.5
err [round "abc"]

; random: the same kind back, within range
print [random 0 random -5 random 1 random 1 random 0.0.0 random 1x1 random 0x0 random "abc"]
r: random 10
print [integer? r r >= 1 r <= 10]
r: random 3x4
print [pair? r r/x >= 1 r/x <= 3 r/y >= 1 r/y <= 4]
r: random 10.20.1.0
print [length? r (first r) < 10 (second r) < 20 third r fourth r]
print [random 2.5 none? random/seed 4]

; math in degrees
print [sine 30 cosine 60 tangent 45 arcsine 0.5 arccosine 0.5 arctangent 1]
print [(sine 30) = sine 30.0 sine 0 cosine 0]
print [square-root 16 exp 0 log-e 1 log-10 1000 log-2 8 log-2 1024]
probe exp 1
probe log-e 0
n: square-root -1
print [decimal? n n = n]
err [sine "a"]

; logic on truth alone
print [and~ 1 2 and~ 12 10 and~ 1 none or~ none false or~ none 1 xor~ 0 none xor~ 1 2]
print [not 0 not none not false not "" true and false true or false true xor true]
