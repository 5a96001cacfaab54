QUIRB [title: "Drags keep the pointer; the wheel scrolls"]

; From a press to its release the pressed face hears every move and the release wherever the
; pointer goes, with points local to it; the canvas hears that the pointer left it once the drag
; is over. The wheel reaches engage as scroll-line, with the lines turned in the offset.
dragging: false
last-over: none
tracer: make object! [
    redraw: detect: over: none
    engage: func [face action event] [
        switch action [
            down [dragging: true print [action face/text event/offset]]
            up [dragging: false print [action face/text event/offset]]
            ; a move to where the pointer already is may be reported again
            over [
                if all [dragging event/offset <> last-over] [print [action face/text event/offset]]
                last-over: event/offset
            ]
            away scroll-line [print [action face/text event/offset]]
        ]
    ]
]
board: make face [
    text: "board" offset: 10x10 size: 200x150 color: 255.255.255 feel: tracer
    pane: reduce [
        make face [text: "a" offset: 10x10 size: 80x60 color: 0.200.0 feel: tracer]
        ; no engage: a click runs the action, a press dragged off the face before its release does not
        make face [text: "plain" offset: 140x10 size: 50x30 color: 200.0.0 action: [print "plain action"]]
    ]
]
win: make face [text: "Drag" offset: 40x40 size: 320x240 pane: reduce [board]]
view win
print "closed"
