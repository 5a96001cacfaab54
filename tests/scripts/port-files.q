QUIRB [Title: "File ports: modes of opening, loading, reading, writing and closing"]

random/seed now/precise
tmp: rejoin [%/tmp/quirb-port-files- random 1000000000 "/"]
make-dir tmp
name: join tmp %data.txt
show-error: func [code /local e] [
    e: disarm try code
    reduce [e/id e/arg1]
]

print "-- a missing file is created"
p: open name
print [exists? name p/scheme p/size length? p p/status p/target = name p/path = tmp mold p/date]
print [p/state/flags p/state/num p/state/misc/3 p/state/func mold p/state/inBuffer]
print same? p insert p "hello "
append p [world]
print [p/size length? p size? name]
print mold copy p
print mold query p
print mold close p
print [p/size p/state/flags mold copy p mold close p]
insert p "ignored"
print mold read name

print "-- /read loads the whole file"
r: open/read name
print [r/state/flags r/state/num r/state/tail mold r/state/inBuffer length? r]
print mold copy r
print mold copy/part r 5
print mold read r
; The file is open for reading only: a write that cannot reach it is an error, not a quiet no-op.
print [first show-error [insert r "not written"]]
close r
print mold read name

print "-- /seek hands out bytes from a position"
s: open/seek name
print [s/state/flags s/state/misc/3 s/state/num length? s]
print mold copy/part s 5
print mold read/part s 1
print mold copy s
print mold copy s
close s

print "-- /direct: no length, reads from the file"
d: open/direct name
print [d/state/flags length? d mold copy d]
write d "!"
print mold copy d
close d
print [mold read name size? name]

print "-- /new truncates, /binary reads binaries, /lines ends writes with CR LF"
n: open/new name
print [n/state/flags n/size]
insert n "one"
insert n "two^/"
insert n 3
close n
print mold read name
b: open/binary/read name
print [mold copy b b/state/flags]
close b
l: open/new/lines name
insert l "x"
insert l ""
close l
print mold read/binary name

print "-- read-io and write-io"
w: open/new name
print [write-io w "abcdef" 4 write-io w #{7A7A} 10 write-io w "q" 0]
close w
print mold read name
i: open name
buf: copy ""
print [read-io i buf 3 mold buf read-io i buf 10 mold buf read-io i buf 10]
close i
print read-io i buf 5

print "-- specs with the file scheme"
print mold read compose [scheme: 'file path: (tmp) target: "data.txt"]
print mold read make object! [target: name]
write compose [scheme: 'file target: (join tmp %spec.txt)] "via spec"
print mold read join tmp %spec.txt
q: open make object! [scheme: 'file target: join tmp %obj.txt]
print [q/target = join tmp %obj.txt exists? join tmp %obj.txt]
close q

print "-- files that cannot be opened"
e: show-error [open tmp]
print [e/1 e/2 = form tmp]
e: show-error [open join tmp %no-dir/x.txt]
print [e/1 e/2 = form join tmp %no-dir/x.txt]

foreach f [%data.txt %spec.txt %obj.txt] [delete join tmp f]
