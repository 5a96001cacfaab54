QUIRB [title: "Requesters: the file requester and alert"]

dir: dirize to-quirb-file get-env "TEST_TMP"
write dir/a.txt "a"
write dir/b.txt "b"
base: form dir
remove back tail base
show-value: func [v] [print replace/all mold v base "<dir>"]

show-value request-file/only/file/title dir/a.txt "Pick one"
show-value request-file/title "Cancel me"
show-value request-file/save/file/title dir/c.txt "Save as"
parms: reduce ["Param block" "Select" dir [] ["Text files"] ["*.txt"] false false]
print local-request-file parms
show-value parms/3
show-value parms/4
print local-request-file [1 2 3]

; Window timers hold back while an alert is up.
in-alert: false
ticks: 0
win: make face [
    text: "Ticker" offset: 40x40 size: 100x60 rate: 20
    feel: make object! [
        redraw: detect: over: none
        engage: func [face action event] [
            ticks: ticks + 1
            if in-alert [print "tick during alert"]
        ]
    ]
]
view/new win
until [wait 0.02 ticks > 2]
in-alert: true
print mold alert ["Hello" 42]
in-alert: false
print "alert closed"
unview/all
