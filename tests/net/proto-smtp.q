QUIRB [title: "Mail through the SMTP port, send and resend, against local servers"]

spool: func [server name] [join to-file get-env join server "_SPOOL" join "/" name]
; A received message as the server stored it (dot-stuffing undone), line ends shown.
received: func [server n /local text] [
    text: read spool server rejoin ["msg-" n ".eml"]
    replace/all text crlf "<CRLF>"
    print text
    prin read spool server rejoin ["msg-" n ".env"]
]
; The server's log of commands, once it shows `quits` QUIT commands: QUIT arrives after close
; returns, so it is waited for.
events: func [server quits /local file text n] [
    file: spool server "events.log"
    loop 400 [
        n: 0
        if exists? file [parse/all text: read file [any [thru "QUIT" (n: n + 1)]]]
        if n >= quits [break]
        wait 0.05
    ]
    print replace/all text newline " "
]
show-error: func [code /local e] [e: disarm try code form reduce [e/id e/arg1]]
port-of: func [server /with user pass] [
    open compose [
        scheme: 'esmtp host: "127.0.0.1" port-id: (to-integer get-env server) user: (user) pass: (pass)
    ]
]

print "-- two messages over one connection"
p: port-of "SMTP"
insert p [me@here.net you@there.net "Subject: hi^/^/line one^/.dot^/.^/last"]
insert p reduce [me@here.net [a@b.c "d@e.f"] "second^M^/message^/"]
print p/__sock/1 > 0
close p
print mold p/__sock
received "SMTP" 1
received "SMTP" 2
events "SMTP" 1

print "-- authentication: PLAIN, LOGIN when PLAIN is refused, and a wrong password"
p: port-of/with "SMTP_AUTH" "mailer" "s3cret pa:ss"
insert p [me@here.net you@there.net "plain"]
close p
events "SMTP_AUTH" 1
received "SMTP_AUTH" 1
p: port-of/with "SMTP_LOGIN" "mailer" "s3cret pa:ss"
insert p [me@here.net you@there.net "login"]
close p
received "SMTP_LOGIN" 1
p: port-of/with "SMTP_LOGIN" "mailer" "wrong"
print show-error [insert p [me@here.net you@there.net "refused"]]
print mold p/__sock
events "SMTP_LOGIN" 2
; Without credentials a server that wants them refuses the mail itself.
p: port-of "SMTP_AUTH"
print show-error [insert p [me@here.net you@there.net "no login"]]
print mold p/__sock

print "-- HELO when EHLO is refused"
p: port-of "SMTP_HELO"
insert p [me@here.net you@there.net "helo"]
close p
events "SMTP_HELO" 1
received "SMTP_HELO" 1

print "-- send and resend with the defaults of set-net"
set-net reduce [me@here.net "127.0.0.1"]
system/schemes/esmtp/port-id: to-integer get-env "SMTP"
fixed-date: "Tue, 15 Nov 1994 08:12:31 +0100"
send/header you@there.net "body" make system/standard/email [Subject: "S" Date: fixed-date]
received "SMTP" 3
send/header [a@b.c d@e.f] "First line^/rest" make system/standard/email [Date: fixed-date]
received "SMTP" 4
received "SMTP" 5
send/only/show/subject/header [a@b.c d@e.f] "together" "one^/Bcc: x@y.z" make system/standard/email [Date: fixed-date]
received "SMTP" 6
resend x@y.z me@here.net "Subject: relayed^/^/text"
received "SMTP" 7
resend [x@y.z "Ann <ann@b.c>"] me@here.net import-email "Subject: again^M^/^M^/body^M^/"
received "SMTP" 8
