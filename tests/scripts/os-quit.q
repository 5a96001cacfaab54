QUIRB [Title: "quit ends the process with status 0 whatever it is given"]
print "before"
f: does [loop 3 [print "inside" quit/return 5]]
f
print "after"
