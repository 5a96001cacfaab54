print "the script still runs"
print value? 'extra-defined
