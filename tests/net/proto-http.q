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
print mold write page "/hello.txt" "no writes over HTTP"

print "-- HTTPS: checked against the test CA, and refused when no one vouches for the server"
print mold read join https://127.0.0.1: [get-env "WEB_TLS" "/hello.txt"]
print mold read join https://127.0.0.1: [get-env "WEB_UNTRUSTED" "/hello.txt"]
