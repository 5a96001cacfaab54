QUIRB [title: "Internet protocol words that need no server"]

print "-- Internet dates"
foreach d [15-Nov-1994/8:12:31+1:00 5-Jan-2024/23:05:09-1:30 1-Mar-2000] [print to-idate d]
print to-itime 1:02:03
foreach [text expected] [
    "Tue, 15 Nov 1994 08:12:31 +0100" 15-Nov-1994/8:12:31+1:00
    "15 Nov 1994 08:12 -0530 (local time)" 15-Nov-1994/8:12-5:30
    "Fri, 5 Jan 24 23:05:09 GMT" 5-Jan-2024/23:05:09+0:00
    "Fri, 1 Jan 99 10:00:00 EST" 1-Jan-1999/10:00-5:00
][
    print [mold text equal? expected parse-header-date text]
]
print mold parse-header-date "not a date"
print mold parse-header-date "Tue, 15 Nov 1994"
print equal? 15-Nov-1994/8:12:31+1:00 parse-header-date to-idate 15-Nov-1994/8:12:31+1:00

print "-- addresses and messages"
print mold parse-email-addrs {"Joe, Bloggs" <joe@example.com>, ann@example.com (Ann <x>), Group: g@h.i;}
print mold parse-email-addrs ""
m: import-email {From: Joe <joe@example.com>^M
To: a@b.c^M
To: d@e.f^M
Subject: Hello^M
 world^M
X-Mailer: test 1^M
^M
Body line^M
.second^M
}
print mold reduce [m/from m/to m/subject m/x-mailer m/content m/cc m/date m/x-quirb]
m: import-email "Subject: no body"
print mold reduce [m/subject m/content]
print build-attach-body "hi" [["a.txt" "abc"]] "BB"

print "-- URLs"
u: net-utils/url-parser/parse-url ftp://us%40er:pa%3Ass@host:2121/dir/sub/file.txt
print mold reduce [u/scheme u/user u/pass u/host u/port-id u/path u/target]
u: net-utils/url-parser/parse-url http://host
print mold reduce [u/scheme u/user u/host u/port-id u/path u/target]
print mold net-utils/net-log "quiet"
net-watch: true
net-utils/net-log/send "shown"
net-watch: false
port: Root-Protocol/init make object! [scheme: host: port-id: path: target: none] ftp://h:21/a/b.txt
print mold reduce [port/scheme port/host port/port-id port/path port/target]

print "-- the SMTP port takes its defaults from system/schemes"
set-net [me@here.net "mail.example" "pop.example" none none none "mailer" "secret"]
print mold reduce [system/user/email system/schemes/default/host system/schemes/pop/host]
p: open [scheme: 'esmtp]
print mold reduce [type? p p/scheme p/host p/port-id p/user p/pass p/__sock]
p: open [scheme: 'smtp host: "127.0.0.1" port-id: 2525 user: "u" pass: "p"]
print mold reduce [p/scheme p/host p/port-id p/user p/pass]
system/schemes/esmtp/port-id: 587
print [get in open [scheme: 'esmtp] 'port-id]
; Malformed mail is refused before any connection is made.
show-error: func [code /local e] [e: disarm try code form reduce [e/id e/arg1 e/arg2]]
recipients: copy []
loop 129 [append recipients a@b.c]
foreach message reduce [
    "text" [a@b.c] [a@b.c d@e.f] [a@b.c 12 "text"] [a@b.c [d@e.f 12] "text"]
    reduce ["a@b.c^M^/RCPT TO:<x@y.z>" d@e.f "text"] reduce [a@b.c recipients "text"]
][
    print show-error [insert p message]
]
close p
print mold p/__sock
system/user/email: none
print show-error [send a@b.c "no sender"]
print show-error [send [] "no one"]

print "-- URLs refused before any connection, and names"
foreach url [
    pop://127.0.0.1:1/ imap://127.0.0.1:1/ ftp:///x ftp://127.0.0.1:99999/ http://127.0.0.1:1/
    ftp://a%0D%0AQUIT@127.0.0.1:1/ gopher://127.0.0.1:1/
][
    print [url mold read url]
]
print [mold write http://127.0.0.1:1/x "a" mold write pop://u@127.0.0.1:1/ "a"]
print [dir? ftp://127.0.0.1:1/ dir? ftp://127.0.0.1:1 dir? http://127.0.0.1:1/]
print mold load http://127.0.0.1:1/
print mold read dns://localhost
print mold read dns://127.0.0.1
host: read dns://
print [string? host not empty? host host = system/network/host]
print mold read dns://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.test
