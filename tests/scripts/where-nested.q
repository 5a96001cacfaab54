QUIRB [Title: "an error in a file run by do, itself run by do, names that file and its line"]
print "main"
do %where/outer.q
print "not reached"
