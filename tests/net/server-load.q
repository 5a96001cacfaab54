QUIRB [Title: "An echo server serving many clients in turn"]

; The driver connects once this script says "ready": 1000 clients that send a line and read it
; back, and now and then one that sends half a line and goes away. "quit" ends the server.
server: open join tcp://: to-integer get-env "NET_PORT"
out: open console://
insert out "ready^/"
served: 0
forever [
    wait server
    if conn: first server [
        conn/timeout: 10
        message: copy ""
        while [all [not find message newline  data: attempt [copy conn]]] [append message data]
        if message = "quit^/" [close conn break]
        if find message newline [
            insert conn message
            served: served + 1
        ]
        close conn
    ]
]
close server
print ["served" served]
