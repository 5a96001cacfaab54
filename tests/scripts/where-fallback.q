#!/usr/bin/env quirb-view
QUIRB [
    Title: "an error raised inside the system's own code is placed at the script's line"
]
print "start"
print mod 7 0
print "not reached"
