QUIRB [Title: "TCP clients against peers on the loopback address"]

echo-port: to-integer get-env "NET_ECHO"
greet-port: to-integer get-env "NET_GREET"
closed-port: to-integer get-env "NET_CLOSED"
show-error: func [code /local e] [
    e: disarm try code
    form reduce [e/id mold e/arg1 mold e/arg2 mold e/arg3]
]

print "-- an echo server"
c: open compose [scheme: 'tcp host: "127.0.0.1" port-id: (echo-port) user: "u" pass: "p"]
print [c/scheme c/host c/port-id = echo-port c/remote-port = echo-port mold c/user mold c/pass]
insert c "hello^/"
print mold copy c
insert c "burst 100^/"
print mold copy/part c 10
print length? copy c
b: open/binary/lines join tcp://a:b@c@127.0.0.1: echo-port
print [mold b/user mold b/pass b/remote-port = echo-port]
insert b "line"
print mold copy b
read-io-buf: copy ""
print [write-io c "abc^/" 4 read-io c read-io-buf 50 mold read-io-buf]

print "-- the peer closes the connection"
insert c "close^/"
print mold copy c
print mold copy c
insert c "after the end^/"
print mold copy c
print same? c wait [c 1]
close c
close b

print "-- read and write through specs"
greet: compose [scheme: 'tcp host: "127.0.0.1" port-id: (greet-port)]
print mold read greet
print mold read/binary greet
print mold read/part greet 5
print mold read make object! [scheme: 'tcp host: "127.0.0.1" port-id: greet-port]

print "-- refused connections"
print show-error [open join tcp://127.0.0.1: closed-port]
print show-error [read compose [scheme: 'tcp host: "127.0.0.1" port-id: (closed-port)]]
