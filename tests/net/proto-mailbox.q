QUIRB [title: "POP and IMAP mailboxes against local servers"]

show: func [messages] [
    either block? messages [
        print length? messages
        foreach m messages [print replace/all replace/all copy m crlf "<CRLF>" newline "<LF>"]
    ][
        print mold messages
    ]
]

print "-- POP: lines joined with line feeds, dot-stuffing undone"
pop: join pop://alice:wonder%20land@127.0.0.1: get-env "POP"
messages: read pop
show copy/part messages 3
; A long line stays one line.
long: last messages
breaks: 0
foreach char long [if char = newline [breaks: breaks + 1]]
print [length? messages length? long breaks]
print equal? messages read join pop "/"
show read join pop://alice:wrong@127.0.0.1: get-env "POP"
show read join pop://127.0.0.1: get-env "POP"

print "-- IMAP: each message's literal as the server sent it"
imap: join imap://bob:open%20sesame@127.0.0.1: get-env "IMAP"
show read imap
show read join imap "/INBOX"
show read join imap "/Work%20Box"
show read join imap "/No%20Such%20Box"
show read join imap://bob:wrong@127.0.0.1: get-env "IMAP"
show read join imap://bob@127.0.0.1: get-env "IMAP"
; A password with a double quote and a backslash reaches the server quoted and escaped.
show read join imap://bob:pa%22ss%5Cword@127.0.0.1: [get-env "IMAP_SCRIPTED" "/box"]
show read join imap://bob:pa%22ss@127.0.0.1: [get-env "IMAP_SCRIPTED" "/box"]
