QUIRB [title: "FTP reads, listings and uploads against local servers"]

anon: join ftp://127.0.0.1: get-env "FTP"
user: join ftp://user:p%40ss%3Aw%2Frd@127.0.0.1: get-env "FTP"
legacy: join ftp://127.0.0.1: get-env "FTP_LEGACY"
; Listings come in the server's order; sorted texts compare the same on every file system.
names: func [listing] [either block? listing [map-each f sort listing [form f]] [listing]]

foreach [title base] reduce ["-- with PASV and MLSD" anon "-- with EPSV and LIST only" legacy] [
    print title
    print mold names read join base "/"
    print mold names read base
    ; A directory named without its final slash gives its listing.
    print mold names read join base "/pub"
    print mold read join base "/readme.txt"
    print mold read/lines join base "/readme.txt"
    print mold read/part join base "/readme.txt" 4
    b: read/binary join base "/pub/data.bin"
    print [binary? b length? b first b pick b 257 last b]
    print mold read join base "/pub/two%20words.txt"
    print mold read join base "/missing.txt"
    print [dir? join base "/pub" dir? join base "/pub/sub" dir? join base "/readme.txt" dir? join base "/missing"]
]

print "-- uploads need the user's login"
target: join user "/upload/new.txt"
print equal? target write target "first^/"
write/append target "second^/"
print mold read target
write join user "/upload/bytes.bin" #{000102FF}
print mold read/binary join user "/upload/bytes.bin"
write/lines join user "/upload/lines.txt" [1 "two"]
print mold read join user "/upload/lines.txt"
print mold write join anon "/upload/anonymous.txt" "refused"
print mold read join anon "/upload/new.txt"
print mold names read join user "/upload/"
print mold read join ftp://user:wrong@127.0.0.1: [get-env "FTP" "/readme.txt"]
print mold read make object! [
    scheme: 'ftp host: "127.0.0.1" port-id: to-integer get-env "FTP" path: "/upload/" target: "new.txt"
]
