QUIRB [title: "Resize and close requests through the window face's detect"]

allow-close: false
tracer: func [face event] [
    print [face/text event/type event/offset face/size]
    if all [event/type = 'close not allow-close] [print "refused" return none]
    event
]
win: make face [
    text: "Resize" offset: 40x40 size: 200x100 options: [resize]
    feel: make object! [redraw: over: engage: none detect: :tracer]
    pane: reduce [
        make face [style: 'button text: "Allow" offset: 10x10 size: 80x24 action: [allow-close: true print "allowed"]]
    ]
]
fixed: make face [
    text: "Fixed" offset: 300x40 size: 150x80
    feel: make object! [redraw: over: engage: none detect: :tracer]
]
append system/view/screen-face/pane fixed
; With another window already open, view waits only until this one is closed.
view win
print ["win closed" length? system/view/screen-face/pane]
do-events
print ["fixed closed" length? system/view/screen-face/pane]
