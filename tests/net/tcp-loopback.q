QUIRB [Title: "A TCP listener and its clients in one process"]

port: to-integer get-env "NET_PORT"
port2: to-integer get-env "NET_PORT2"
show-error: func [code /local e] [
    e: disarm try code
    form reduce [e/id mold e/arg1 mold e/arg2 mold e/arg3]
]

print "-- listener and client"
server: open join tcp://: port
print [server/scheme server/port-id = port server/local-port = port server/local-ip]
print [server/state/flags server/state/func mold server/state/with mold server/host]
client: open join tcp://127.0.0.1: port
print [client/host client/remote-ip client/remote-port = port client/port-id = port client/local-ip]
print [client/state/flags client/state/func mold client/state/with query client]
conn: first server
print [conn/scheme conn/host conn/remote-ip conn/remote-port = client/local-port conn/local-port = port]
print [conn/state/flags conn/state/func mold conn/state/with]
print ["the same port opened twice:" show-error [open join tcp://: port]]

print "-- data, /part keeps the rest"
insert client head insert/dup copy "" "0123456789" 10
print same? conn wait [conn 2]
print mold copy/part conn 10
print length? copy conn
print same? client append client "back the other way"
print mold copy conn
insert conn "reply"
print [mold copy client mold conn/state/outBuffer]
print ["nothing more:" mold wait [conn 2]]
client/timeout: 0:00:00.3
print mold copy/part client 5
print ["no-data:" show-error [copy client]]

print "-- read-io and write-io"
print write-io client "abcdef" 3
buf: copy "x"
print [read-io conn buf 100 mold buf]
print write-io conn #{00FF41} 10
bin: copy #{}
print [read-io client bin 2 mold bin read-io client bin 2 mold bin]

print "-- modes"
print mold get-modes client [no-delay keep-alive bogus broadcast]
print same? client set-modes client [no-delay: true keep-alive true bogus: false]
print [get-modes client 'no-delay get-modes client 'keep-alive]
print mold get-modes client [keep-alive]

print "-- waiting on several ports"
c2: open join tcp://127.0.0.1: port
conn2: first server
c2/awake: func [p] [print ["awake c2" same? p c2]]
insert conn "to client"
insert conn2 "to c2"
print same? client wait client
print same? c2 wait [c2]
print same? client wait [client c2 5]
both: wait/all [client c2 5]
print [length? both same? client first both same? c2 second both]
print [mold copy client mold copy c2]
close c2

print "-- the peer closes"
close client
print mold copy conn
print mold copy conn
print same? conn insert conn "ignored"
print mold conn/state/outBuffer
print mold close conn
print [conn/state/flags query conn]
print mold copy conn2
close conn2

print "-- accepting"
server/timeout: 0.3
print mold first server
print mold pick server 1
print ["a client is no listener:" show-error [first c2]]
write compose [scheme: 'tcp host: "127.0.0.1" port-id: (port)] "sent through a spec"
print ["reading a listener:" mold copy server read-io server copy "" 10]
conn3: first server
print mold copy conn3
print mold copy conn3
close server
print ["a closed listener:" show-error [first server]]
print mold close server

print "-- binary and lines are inherited"
bserver: open/binary/lines join tcp://: port2
bc: open join tcp://127.0.0.1: port2
bconn: first bserver
insert bconn "hi"
print mold copy bc
insert bc "ab"
print mold copy bconn
insert bconn "ok^/"
print [mold copy bc mold bconn/state/outBuffer]
close bc close bconn close bserver
