QUIRB [title: "Mouse events on canvases: hit test through nested and iterated panes, actions"]

tracer: make object! [
    redraw: detect: over: none
    engage: func [face action event] [
        if find [down up away] action [print [action face/text event/offset]]
    ]
]
row: make face [text: "row" offset: 0x0 size: 100x40 color: 200.0.0 feel: tracer]
board: make face [
    text: "board" offset: 10x10 size: 200x150 color: 255.255.255 feel: tracer
    pane: reduce [
        make face [text: "a" offset: 10x10 size: 80x60 color: 0.200.0 feel: tracer]
        make face [
            text: "b" offset: 50x40 size: 80x60 color: 0.0.200 feel: tracer
            pane: reduce [make face [text: "c" offset: 5x5 size: 20x20 color: 200.200.0 feel: tracer]]
        ]
        ; no engage: a release runs the action
        make face [text: "plain" offset: 140x10 size: 50x30 action: [print "plain action"]]
        ; an engage that completes: the action is not run
        make face [text: "e" offset: 140x50 size: 50x30 feel: tracer action: [print "not run"]]
        ; an engage that fails counts as no engage; the action's own error is reported too
        make face [
            text: "bad" offset: 10x100 size: 30x30
            feel: make tracer [engage: func [face action event] [no-such-word]]
            action: [print "bad action" 1 / 0]
        ]
    ]
]
list: make face [
    text: "list" offset: 10x170 size: 200x40 color: 255.255.255 feel: tracer
    pane: func [face id] [
        either pair? id [either id/x < 100 [1] [0]] [if id = 1 [row]]
    ]
]
win: make face [text: "Mouse" offset: 40x40 size: 320x240 pane: reduce [board list]]
view win
print "closed"
