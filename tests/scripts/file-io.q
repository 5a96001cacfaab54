QUIRB [Title: "Reading, writing and saving files; directories and listings"]

; Everything happens in a directory of its own under /tmp, which is also made the script base
; directory, so relative names land there.
random/seed now/precise
tmp: rejoin [%/tmp/quirb-file-io- random 1000000000 "/"]
cwd: dirize clean-path %.
print [(make-dir tmp) = tmp]
system/script/path: tmp
print ["base is tmp:" dir? %./ exists? %file-io.q]

print "-- write and read"
probe write %a.txt "hello"
print [exists? %a.txt exists? join tmp %a.txt size? %a.txt]
probe read %a.txt
probe write/append %a.txt " world"
probe read %a.txt
write %blk.txt [1 "two" %three]
probe read %blk.txt
write %n.txt 12
write %m.txt %file
print [read %n.txt read %m.txt]
write %pos.txt skip "abcdef" 2
probe read %pos.txt
write/part %part.txt "abcdef" 3
probe read %part.txt
write/part %part.txt "abc" 10
probe read %part.txt
write %bin.dat #{00FF410D0A}
probe read/binary %bin.dat
write %bin.dat skip #{010203} 1
probe read/binary %bin.dat
write/part %bin.dat #{01020304} 2
probe read/binary %bin.dat
probe write tmp "x"
probe write %no/such/dir.txt "x"

print "-- lines"
write/lines %l.txt [1 "two" %three]
probe read %l.txt
write/lines %l.txt "solo"
probe read %l.txt
write/lines %l.txt skip [a b c] 2
probe read %l.txt
foreach text ["a^M^/b^/" "a^/^/b" "a^/b" "x^M" "^M^/" "^/" "" "a^M^M^/b"] [
    write %l.txt text
    print [mold text "->" mold read/lines %l.txt]
]
write %l.txt "a^M^/b^/"
probe read %l.txt

print "-- part"
write %p.txt "abcdef"
foreach n [3 0 6 100 -1] [print [n mold read/part %p.txt n]]
probe read/binary/part %p.txt 2
probe read/binary/part %p.txt 99
probe read/lines/part %p.txt 4

print "-- missing files"
print [mold read %missing.txt size? %missing.txt exists? %missing.txt dir? %missing.txt]
print [mold read/binary %missing.txt mold read/lines %missing.txt]
probe query %a.txt
; A zero byte would cut the name short and reach another file: such names name nothing.
zname: join %a.txt "^@.bak"
print [mold read zname exists? zname mold write zname "gone" read %a.txt]
; Names are handed to the host as they are: no shell sees them.
odd: join tmp "sp ace;$(x)`y`.txt"
write odd "odd"
print [read odd exists? odd]
delete odd

print "-- directories"
probe make-dir/deep %d1/d2/d3
print [dir? %d1 dir? %d1/d2 dir? %d1/d2/d3 dir? %d1/d2/d3/]
probe make-dir %d1
probe make-dir %x/y
print [dir? %x/y exists? %x]
write %d1/f.txt "f"
write %d1/d2/g.txt "g"
probe sort read %d1/
probe sort read %d1/d2/
probe sort read %d1/.
print [(sort read %d1/d2/..) = sort read %d1/]
print [(sort read %.) = sort read %./]
print [(sort read 5) = sort read %./]
e: disarm try [read %d1]
print [e/id e/arg1 = to-local-file clean-path join tmp %d1]
e: disarm try [read join tmp %d1/d2]
print [e/id e/arg1 = to-local-file clean-path join tmp %d1/d2]
print [dir? tmp dir? %a.txt dir? http://h.example/ dir? ftp://127.0.0.1/ size? %d1/f.txt]

print "-- rename and delete"
probe rename %d1/f.txt %moved.txt
print [exists? %d1/f.txt read %moved.txt]
rename "moved.txt" %other.txt
print [exists? %moved.txt exists? %other.txt]
probe delete %moved.txt
print [exists? %moved.txt]
delete "a.txt"
print [exists? %a.txt]
; d2 still holds d3/ and g.txt: deleting it is refused, and nothing in it goes.
e: disarm try [delete %d1/d2]
print [e/id e/arg1 = to-local-file clean-path join tmp %d1/d2 dir? %d1/d2 exists? %d1/d2/g.txt]

print "-- save"
; (save takes its path as written, so these name the directory in full)
probe (save join tmp %s1.txt [1 "two" %three [4]]) = join tmp %s1.txt
probe read %s1.txt
save join tmp %s2.txt "plain text"
probe read %s2.txt
save join tmp %s3.txt skip "abc" 1
probe read %s3.txt
save join tmp %s4.txt 42
probe read %s4.txt
img: make image! 2x1
save join tmp %pic.png img
probe copy/part read/binary %pic.png 8
pic: load %pic.png
print [image? pic pic/size]
save/png join tmp %pic.dat img
probe copy/part read/binary %pic.dat 4
save join tmp %pic.txt img
probe copy/part read %pic.txt 16
; save does not use the base directory: a relative name is taken from the working directory.
rel: rejoin [%file-io-save- random 1000000000 ".tmp"]
save rel "here"
print [exists? rel read join cwd rel]
delete join cwd rel

print "-- load and do"
write %code.q "QUIRB [Title: {x}] 1 + 2"
probe do %code.q
probe load %code.q
write %one.q "7"
probe load %one.q
probe sort load %d1/
e: disarm try [load %d1]
print [e/id]
e: disarm try [do %d1]
print [e/id]
e: disarm try [do %absent.q]
print [e/id]

print "-- base directory"
system/script/path: join tmp %pre
write %fix.txt "p"
print [exists? join tmp %prefix.txt]
system/script/path: to-local-file tmp
print [exists? %file-io.q]
system/script/path: tmp

; clean up
foreach f [%d1/d2/d3/ %d1/d2/g.txt %d1/d2/ %d1/ %a.txt %blk.txt %n.txt %m.txt %pos.txt %part.txt
    %bin.dat %l.txt %p.txt %s1.txt %s2.txt %s3.txt %s4.txt %pic.png %pic.dat
    %pic.txt %code.q %one.q %prefix.txt] [delete f]
probe read %./
delete tmp
print [exists? tmp]
