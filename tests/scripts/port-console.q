QUIRB [Title: "The console as a port: lines from standard input, bytes to standard output"]

c: open console://
print mold copy c
print mold read c
insert c "written^/"
append c [1 2]
print ""
b: open/binary/lines console://
print mold copy b
insert b "crlf"
print mold read [scheme: 'console]
write [scheme: 'console] "through a spec^/"
buf: copy ""
print [read-io c buf 3 mold buf]
print [read-io c buf 100 mold buf]
print write-io c "abcdef" 3
print mold copy c
print read-io c buf 10
close c
print mold copy c
print mold write-io c "x" 1
