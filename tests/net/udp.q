QUIRB [Title: "UDP endpoints against peers on the loopback address"]

echo-port: to-integer get-env "NET_UDP_ECHO"
tick-port: to-integer get-env "NET_UDP_TICK"

print "-- receiving from any sender"
u: open join udp://: tick-port
print [u/scheme u/port-id = tick-port u/local-port = tick-port u/local-ip mold u/remote-ip]
print [u/state/flags u/state/func mold u/state/with query u]
print same? u wait [u 10]
print mold copy u
print mold copy/part u 2
print mold copy u
close u

print "-- sending to a host"
s: open join udp://127.0.0.1: echo-port
print [s/port-id = echo-port s/remote-port = echo-port s/remote-ip s/local-port s/local-ip]
insert s "ping"
print mold copy s
append s "abcdef"
print mold copy/part s 2
print mold copy s
b: open/binary/lines join udp://127.0.0.1: echo-port
insert b "x"
print mold copy b
print mold b/state/outBuffer
close b

print "-- modes"
print [get-modes s 'no-delay get-modes s 'broadcast]
set-modes s [broadcast: true]
print mold get-modes s [broadcast no-delay reuse-addr]
close s

print "-- one datagram through a spec"
print mold read compose [scheme: 'udp port-id: (tick-port)]
