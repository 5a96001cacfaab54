QUIRB [title: "A negative Q2_LOOP_LIMIT"]
; A negative limit ends every limited loop before its first body evaluation.
probe loop 3 [print "never"]
probe repeat i 3 [print "never"]
n: 0
probe while [n: n + 1 true] [print "never"]
probe n
probe until [print "never" true]
probe forever [print "never"]
probe foreach x [1] [print "never"]
probe for i 1 3 1 [print "never"]
s: [1 2]
probe forall s [print "never"]
probe forskip s 1 [print "never"]
; remove-each is not limited.
probe remove-each x [1 2] [true]
