QUIRB [Title: "Writes that do not all reach the disk are reported; save keeps the old file whole"]

; This test runs with a file-size limit of 64 KiB (file-write-faults.fsize). Past it the host
; refuses the write ("File too large") instead of ending the process with SIGXFSZ, so each
; line below is only printed when the process lived through the write before it.
tmp: rejoin [%/tmp/quirb-write-faults- checksum form now/precise "/"]
make-dir tmp
change-dir tmp
big: head insert/dup copy "" "0123456789" 10000
fails: func [code /local e] [
    if error? set/any 'e try code [e: disarm e return reform [e/id e/arg1]]
    "no error"
]

print "-- save past the limit: an error, and the old file stays whole"
print [save %keep.txt "old content"]
print fails [save %keep.txt big]
print mold read %keep.txt
print fails [save %new.txt big]
print fails [save %blk.txt reduce [big 1]]
print [exists? %new.txt exists? %blk.txt]
print fails [save %keep.txt "new content"]
print mold read %keep.txt
; Nothing is left over from the failed attempts.
print mold read %./

print "-- write still answers none"
print mold write %w.txt big
print mold write %w.txt "fits"
print mold write/append %w.txt big

print "-- a file port raises"
p: open %port.txt
insert p "fits "
e: disarm try [insert p big]
print [e/id e/arg1 = form join tmp %port.txt]
close p

print "-- a full device"
print fails [save %/dev/full "x"]
print fails [save/png %/dev/full make image! 2x2]
print mold write %/dev/full "x"
p: open %/dev/full
print fails [insert p "x"]
close p

print "-- a directory no file can be made in (the process file system, even for root)"
print fails [save %/proc/quirb-test.txt "x"]
print mold write %/proc/quirb-test.txt "x"

change-dir %/tmp/
delete-dir tmp
print [exists? tmp]
; Nobody catches this one: the script stops with the host's reason.
save %/dev/full "x"
print "not reached"
