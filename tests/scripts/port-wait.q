QUIRB [Title: "wait on durations, file ports and blocks, with awake handlers"]

random/seed now/precise
tmp: rejoin [%/tmp/quirb-port-wait- random 1000000000 "/"]
make-dir tmp

print "-- durations and nothing: none, with no window open"
print mold reduce [wait 0 wait 0.05 wait 0:00:00.05 wait -1 wait none wait [] wait [0.02 0:00:00.01]]
print mold wait "not a port"

print "-- file ports are always ready"
f1: open join tmp %one.txt
f2: open join tmp %two.txt
f1/awake: func [port] [print ["awake one" same? port f1]]
f2/awake: does [print "awake two"]
print same? f1 wait f1
print same? f1 wait [f1 f2]
all-ready: wait/all [f2 f1 10 "ignored"]
print [length? all-ready same? f2 first all-ready same? f1 second all-ready]
print same? f2 wait [1 f2 f1]
f1/awake: 'not-a-function
print same? f1 wait f1

print "-- a closed port is ready at once"
close f2
print same? f2 wait [f2 5]

print "-- a port-like object without a stream"
sound: make object! [__port: true state: 30]
print mold wait sound
delete join tmp %one.txt
delete join tmp %two.txt
