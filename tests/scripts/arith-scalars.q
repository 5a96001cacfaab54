QUIRB [Title: "Arithmetic on tuples, pairs, chars and money"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

; tuple with tuple: bytes wrap for add and subtract, cap for multiply
probe add 1.2.3 1.2.3
probe length? add 1.2.3 1.2.3
probe add 200.0.0 100.0.0
probe subtract 10.20.30 1.30.2
probe multiply 20.30.40 10.10.10
probe add 1.2.3 1.2.3.4
probe divide 100.50.7 0.5.2
probe remainder 100.50.7 0.7.2
probe power 1.2.3 4.5.6
; tuple with number: computed wide, clamped to 0 .. 255
probe add 200.0.0 100
probe subtract 1.2.3 5
probe multiply 100.100.100 1.5
; a decimal is not truncated first: each byte is scaled (or moved) by it, then clamped
foreach [op t f] [
    multiply 255.0.0 0.5  multiply 10.20.30 2.5  multiply 100.100.100 -0.5  multiply 200.100.0 0.999
    multiply 1.2.3 1e300  divide 255.0.0 0.5  divide 10.20.30 1e300  add 1.2.3 1e300
    subtract 1.2.3 1e300  add 1.2.3 2.9  remainder 100.50.7 1e300
] [prin [do reduce [op t f] ""]]
print ""
probe divide 100.50.7 2.5
probe divide 100.50.7 0
probe divide 10.20.30 -1
probe remainder 100.50.7 7
probe power 1.2.3 2
; number with tuple: multiply only
probe multiply 2 100.100.100
probe multiply 3 100.100.100
probe multiply 0.5 3.5.7
probe multiply -1 1.2.3
err [add 1 1.2.3]
err [subtract 1.5 1.2.3]
err [add 1.2.3 "a"]
err [add 1x2 1.2.3]

; pairs
probe add 10x20 1x2
probe subtract 10x20 1x2
probe multiply 10x20 2x3
probe divide 10x20 3x4
probe divide -7x7 2x2
probe add 10x20 1.5
probe add 10x20 -1.5
probe subtract 10x20 2.5
probe multiply 10x20 1.5
probe multiply 3x-3 0.5
probe divide 10x21 4
probe divide -10x21 4.0
probe add 2 10x20
probe add 1.5 10x20
probe multiply 2 10x20
probe multiply 1.5 3x5
err [divide 10x20 0x1]
err [divide 10x20 1x0]
err [divide 10x20 0]
err [remainder 1x2 3x4]
err [power 1x2 2]
err [subtract 5 1x1]
err [divide 5 1x1]
err [add "a" 1x1]
err [add 1:00 1x1]

; chars: plus or minus an integer, modulo 256
probe add #"a" 1
probe add #"a" 256
probe subtract #"a" 1
probe add #"z" -25
err [add 1 #"a"]
err [add #"a" 1.0]
err [multiply #"a" 2]
err [add #"a" #"b"]

; money
probe add $1 2
probe add $1.25 $2.50
probe subtract $1 $2.5
probe divide $10 $4
probe multiply $1.5 3
probe multiply 3 $1.5
probe multiply $10 0.333
probe divide $10 4
probe divide $10 3
probe (divide $10 3) = $3.3333
probe add $1 0.005
probe (add $1 0.005) = $1.005
probe subtract 5 $1.25
err [multiply $10 $4]
err [divide $1 0]
err [divide $1 $0]
err [remainder $10 3]
err [power $10 2.0]
err [remainder $10 $3]
err [divide 10 $2]
err [remainder 10 $2]
err [add $1 "a"]
err [add $1 1:00]
err [add 1:00 $1]
