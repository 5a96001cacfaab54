QUIRB [Title: "The current directory: change-dir, what-dir, in-dir, list-dir; delete of directories"]

tmp: rejoin [%/tmp/quirb-current-dir- checksum form now/precise "/"]
make-dir tmp
change-dir tmp
sub: join tmp %sub/
print [what-dir = tmp]

print "-- change-dir and what-dir: always absolute, always ending in a slash"
make-dir %sub/ write %sub/f.txt "hi" change-dir %sub/
print [what-dir = sub mold read %f.txt]
write %g.txt "x"
print [exists? join sub %g.txt exists? join tmp %subg.txt]
make-dir %deeper
change-dir %deeper
print [what-dir = join sub %deeper/]
change-dir %../..
print [what-dir = tmp]
change-dir %sub
print [what-dir = sub]
change-dir %/
print what-dir
change-dir sub
foreach target [%nope/ %f.txt] [
    e: disarm try [change-dir target]
    print [e/id e/arg1 = form clean-path join sub target what-dir = sub]
]

print "-- every relative name is taken from it, by the process too"
write %code.q "1 + 2"
print [do %code.q length? load %code.q size? %f.txt dir? %deeper exists? %code.q]
p: open %port.txt
insert p "port"
close p
print [p/target = join sub %port.txt read join sub %port.txt]
make-dir %m
print [dir? join sub %m]
delete %m
print [exists? join sub %m]
rename %code.q %code2.q
print [exists? join sub %code2.q]
print [(clean-path %x/../y) = join sub %y]
; save takes its name from the process's directory: change-dir moved that one too.
save %saved.txt "s"
print [read join sub %saved.txt]

print "-- list-dir"
write %deeper/d.txt "d"
do [list-dir]
list-dir %deeper

print "-- in-dir: the block runs there, and the directory comes back however it ends"
r: in-dir %deeper [write %in.txt "in" what-dir]
print [r = join sub %deeper/ what-dir = sub exists? %deeper/in.txt]
e: disarm try [in-dir %deeper [1 / 0]]
print [e/id what-dir = sub]
print [catch [in-dir %deeper [throw 7]] what-dir = sub]
n: 0
foreach x [1 2 3] [n: n + 1 in-dir %deeper [if n = 2 [break]]]
print [n what-dir = sub]
f: func [] [in-dir %deeper [return 5]]
print [f what-dir = sub]
e: disarm try [in-dir %nope/ [print "not run"]]
print [e/id what-dir = sub]

print "-- delete: an empty directory goes however it is written, a full one is refused"
foreach name [%e1 %e2/] [
    make-dir name
    delete name
    print [name exists? name]
]
make-dir %full
write %full/x "1"
foreach name [%full %full/] [
    e: disarm try [delete name]
    print [name e/id e/arg1 = form join sub %full exists? %full/x]
]
delete %full/x
delete %full
print [exists? %full]

change-dir %/tmp/
delete-dir tmp
print [exists? tmp]
