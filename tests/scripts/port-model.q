QUIRB [Title: "Port objects, specs and the objects of other schemes"]

random/seed now/precise
tmp: rejoin [%/tmp/quirb-port-model- random 1000000000 "/"]
make-dir tmp

print "-- a port is an object with fixed fields"
p: open join tmp %a.txt
print [type? p port? p object? p p/__port p/__kind integer? p/__sys p/rts-cts]
words: words-of p
fields: [
    scheme host port-id user pass target path proxy access allow buffer-size limit handler status
    size date url sub-port locals state timeout local-ip local-service remote-service
    last-remote-service direction key strength algorithm block-chaining init-vector padding
    async-modes remote-ip local-port remote-port backlog device speed data-bits parity stop-bits
    rts-cts user-data awake
]
print [length? words equal? fields copy/part words 45 mold skip words 45]
print [p/state/misc/1 mold p/state/misc/2 mold p/state/custom p/state/index p/state/fpos mold p/state/outBuffer]
q: open join tmp %b.txt
print q/state/misc/1 - p/state/misc/1
print mold words-of p/state
close q

print "-- other schemes open as plain objects"
g: open [scheme: 'event target: "events"]
print [type? g port? g mold words-of g g/feel g/spec g/state g/data]
print mold words-of open ftp://user:secret@files.example:2121/dir/file.txt
print mold words-of open make object! [scheme: 'gopher host: "h" port-id: 70]
print mold words-of open sound://beep

print "-- objects that are not ports"
fake: make object! [__port: true __sys: 123456789]
print [port? fake mold read fake mold query fake mold close fake mold wait fake]
print [mold write fake "x" read-io fake "" 5 write-io fake "x" 1]
plain: make object! [a: 1]
print [mold close plain mold wait plain]

print "-- a copy of a port reaches the same stream"
c: make p []
insert c "through the copy"
close p
print [mold read join tmp %a.txt mold copy c c/state/flags]

print "-- the console"
con: open console://
print [con/scheme con/state/flags con/state/func mold con/state/with length? con mold query con]
delete join tmp %a.txt
delete join tmp %b.txt
