QUIRB [
    Title: "the second level"
]
print "outer"
attempt [1 / 0]  ; a trapped error reports nothing
do %where/inner.q
print "not reached"
