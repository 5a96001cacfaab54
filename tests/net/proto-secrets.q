QUIRB [title: "The dialogue trace shows every command but never a password"]

print mold read join http://webuser:web-secret@127.0.0.1: [get-env "WEB" "/hello.txt"]
print mold read join ftp://user:p%40ss%3Aw%2Frd@127.0.0.1: [get-env "FTP" "/readme.txt"]
print length? read join pop://alice:wonder%20land@127.0.0.1: get-env "POP"
print length? read join imap://bob:open%20sesame@127.0.0.1: get-env "IMAP"
p: open compose [
    scheme: 'esmtp host: "127.0.0.1" port-id: (to-integer get-env "SMTP_LOGIN") user: "mailer" pass: "s3cret pa:ss"
]
insert p [me@here.net you@there.net "traced"]
close p
print "done"
