QUIRB [title: "recursion-runaway"]
down: func [n] [down n + 1]
down 1
print "not reached"
