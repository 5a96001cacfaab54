QUIRB [title: "Protocol clients against servers that stall, talk without end or lie"]

print "-- a server that never answers costs the receive time-out"
print mold read join pop://alice:secret@127.0.0.1: [get-env "SILENT" "/"]

print "-- a reply that never ends is refused"
endless: to-integer get-env "ENDLESS"
print mold read join ftp://127.0.0.1: [endless "/"]
p: open compose [scheme: 'esmtp host: "127.0.0.1" port-id: (endless)]
e: disarm try [insert p [me@here.net you@there.net "text"]]
print [e/id e/arg1 mold p/__sock]

print "-- IMAP literals: only sizes from 1 to 33554431 are taken, and a short one is dropped"
imap: join imap://bob:pa%22ss%5Cword@127.0.0.1: get-env "IMAP_HOSTILE"
print mold read join imap "/bounds"
print mold read join imap "/short"
