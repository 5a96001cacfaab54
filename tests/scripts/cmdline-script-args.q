print "script ran"
