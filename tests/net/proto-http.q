QUIRB [title: "HTTP and HTTPS reads against local servers"]

web: join http://127.0.0.1: get-env "WEB"
page: func [path] [join web path]

print "-- pages"
print mold read page "/hello.txt"
print mold read/lines page "/lines.txt"
b: read/binary page "/binary.bin"
print [binary? b length? b first b pick b 129 last b]
print mold read/part page "/hello.txt" 5
print mold read/binary page "/hello.txt"
; The status is not examined: an error page's body is what read gives.
print mold read page "/missing"
print mold read page "/agent"
print mold read page "/redirect"
; A redirect loop ends, and an empty body is no data.
print mold read page "/loop"
print mold read page "/empty"
print mold read compose [scheme: 'http host: "127.0.0.1" port-id: (to-integer get-env "WEB") path: "/hello.txt"]

print "-- load of a url"
print do load page "/source.q"
s: load page "/sound.wav"
print [s/type s/rate s/channels s/bits mold s/data]
; write posts (this server answers any POST outside /echo with the page)
print mold write page "/hello.txt" "posted"

print "-- POST and request headers"
print read/custom page "/echo" [post "name=quirb&x=1"]
print read/custom page "/echo" [post "plain" header [Content-Type: "text/plain" X-Token: "t"]]
; On a GET too; a User-Agent header replaces ours, an empty value is still sent, values are formed.
print read/custom page "/echo" [header [User-Agent: "probe/2" X-Empty: "" X-Token: 42]]
print write page "/echo" "written"
print write/custom page "/echo" [a 1] [header ["Content-Type" "text/x-quirb"]]
print mold find write page "/echo" #{00414200} "body="
; After a POST, a redirect is followed with a GET.
print mold read/custom page "/redirect" [post "x"]
; A name or value that could start a header line of its own refuses the request: nothing is sent.
foreach custom [
    [header [X-Token: "a^/Injected: 1"]]
    [header [X-Token: "a^Mb"]]
    [header ["X-Token" "a^@b"]]
    [header ["X-A^/B" "v"]]
    [header ["Bad Name" "v"]]
    [post "x" header [X-Token: "^M^/"]]
] [print mold read/custom page "/echo" custom]
print read page "/log"
foreach custom [[post] [header "x"] [fetch] [header [X-Token:]]] [
    e: disarm try [read/custom page "/echo" custom]
    print [e/id e/arg1]
]

print "-- HTTPS: checked against the test CA, and refused when no one vouches for the server"
print mold read join https://127.0.0.1: [get-env "WEB_TLS" "/hello.txt"]
print mold read join https://127.0.0.1: [get-env "WEB_UNTRUSTED" "/hello.txt"]
print write join https://127.0.0.1: [get-env "WEB_TLS" "/echo"] "over TLS"
