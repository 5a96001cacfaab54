QUIRB [Title: "A server that makes an object with methods for each request, for a long time"]

; Each connection gets a session object made from the same literal spec, with methods that read
; the request and answer it, the way a server written in the language is usually shaped. The
; driver checks that rate and resident size hold steady over thousands of requests.
server: open join tcp://: to-integer get-env "NET_PORT"
out: open console://
insert out "ready^/"
served: 0
forever [
    wait server
    if conn: first server [
        session: make object! [
            port: conn
            request: copy ""
            read-request: func [/local data] [
                while [all [not find request newline  data: attempt [copy port]]] [append request data]
                request
            ]
            answer: func [] [insert port request]
        ]
        conn/timeout: 10
        session/read-request
        if session/request = "quit^/" [close conn break]
        if find session/request newline [
            session/answer
            served: served + 1
        ]
        close conn
    ]
]
close server
print ["served" served]
